#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/SceneManager.h"

namespace hw {

// Reads resources/scenes/NAME.json into a scene whose objects are built and whose fields are
// read, not yet alive. Errors name the file and the object path. It may run on a thread of its
// own (asynchronous loads), telling how far it has come through `progress`.
SceneReadResult ReadSceneFile(const std::string& name, int buildIndex, const ReadProgress& progress = {});
// Keeps every scene and prefab file parsed (while on), for a process that loads one section
// after another; a file whose text changed is parsed again. Off by default: a window's game
// loads each scene once in a while and keeps the memory.
void KeepParsedSceneFiles(bool on);
// The same from a document in memory; `label` names it in messages.
SceneReadResult ReadSceneDocument(const nlohmann::json& doc, const std::string& label, const std::string& name,
                                  int buildIndex, const ReadProgress& progress = {});

}  // namespace hw
