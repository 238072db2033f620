# The libraries only a window and what it shows need (the window, GL, pictures, fonts, sound and
# the desktop's notifications) are loaded on their first call, so `--version`, `simulate`,
# `campaign`, `save`, `texts` and `--headless` runs start without them. Each program that links
# the game links stubs in their place, made by tools/lazy_stubs.py from the functions its
# objects call; src/platform/util/LazyLibrary.cpp loads a library at a stub's first call.
# The stubs are x86-64 assembly; elsewhere (Android among them) the libraries are linked plainly.
set(HILLWRECK_ON_DEMAND_MODULES SDL2 SDL2TTF RSVG CAIRO OPENAL SNDFILE FONTCONFIG HARFBUZZ LIBNOTIFY)

set(_lazy_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(_lazy_default ON)
endif()
option(HILLWRECK_LAZY_LIBRARIES "Load the window, picture, font, sound and notification libraries on their first call (x86-64 Linux)" ${_lazy_default})
if(HILLWRECK_LAZY_LIBRARIES AND NOT CMAKE_GENERATOR MATCHES "Ninja")
  # A program's stubs are made from its own objects, which only Ninja lets a step read before
  # the program links; other generators link the libraries plainly.
  message(STATUS "HILLWRECK_LAZY_LIBRARIES needs the Ninja generator; linking the libraries plainly")
  set(HILLWRECK_LAZY_LIBRARIES OFF)
endif()

set(HILLWRECK_LAZY_LINK_LIBRARIES)
if(HILLWRECK_LAZY_LIBRARIES)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(module ${HILLWRECK_ON_DEMAND_MODULES})
    # Their headers and flags as before; their libraries only through the stubs.
    target_include_directories(hillwreck_platform SYSTEM PUBLIC
      $<TARGET_PROPERTY:PkgConfig::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(hillwreck_platform PUBLIC $<TARGET_PROPERTY:PkgConfig::${module},INTERFACE_COMPILE_OPTIONS>)
    list(APPEND HILLWRECK_LAZY_LINK_LIBRARIES ${${module}_LINK_LIBRARIES})
  endforeach()
  list(REMOVE_DUPLICATES HILLWRECK_LAZY_LINK_LIBRARIES)
else()
  foreach(module ${HILLWRECK_ON_DEMAND_MODULES})
    target_link_libraries(hillwreck_platform PUBLIC PkgConfig::${module})
  endforeach()
endif()

# Links the game into a program: with its own stubs (build/lazy/TARGET.o, and the list of the
# libraries it loads on demand in build/lazy/TARGET.libraries), or the libraries plainly.
function(hillwreck_link_game target)
  if(NOT HILLWRECK_LAZY_LIBRARIES)
    target_link_libraries(${target} PRIVATE hillwreck_game)
    return()
  endif()
  set(stubs ${CMAKE_BINARY_DIR}/lazy/${target})
  set(libraries ${HILLWRECK_LAZY_LINK_LIBRARIES})
  list(TRANSFORM libraries PREPEND --library=)
  add_custom_command(OUTPUT ${stubs}.o ${stubs}.libraries
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/lazy_stubs.py --out ${stubs}.S --list ${stubs}.libraries
      ${libraries} $<TARGET_FILE:hillwreck_platform> $<TARGET_FILE:hillwreck_game> $<TARGET_OBJECTS:${target}>
    COMMAND ${CMAKE_C_COMPILER} -c ${stubs}.S -o ${stubs}.o
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/lazy_stubs.py hillwreck_platform hillwreck_game $<TARGET_OBJECTS:${target}>
    COMMENT "Stubs of the libraries ${target} loads on demand"
    COMMAND_EXPAND_LISTS VERBATIM)
  # A target of its own, which only the program's link waits for: as one of the program's sources
  # the step would have to run before the very objects it reads.
  add_custom_target(${target}_lazy DEPENDS ${stubs}.o)
  # Ahead of the game's libraries, so that the loader in the engine's library is linked for it.
  target_link_libraries(${target} PRIVATE ${stubs}.o hillwreck_game ${CMAKE_DL_LIBS})
endfunction()
