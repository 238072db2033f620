#pragma once
#include <cstdint>
#include <string>

// Routes between the menu and the level sections: it remembers the target and opens the
// loading scene that loads it.
class SceneController {
public:
    enum class LoadingScene : std::int32_t { MenuToGame = 0, GameToMenu = 1 };

    static std::string sceneToLoad;

    static void LoadScene(const std::string& sceneToLoad, LoadingScene loadingScene);

private:
    static const std::string gameToMenuLoadingScene;
    static const std::string menuToGameLoadingScene;
};
