/*
 * Fills the engine's lookup tables in one pass, so that a component class can be found by a string
 * and a call from the host can reach a member function. The engine's own types go in first, then
 * the game's components, then the six methods open to the host, and last the layer names physics
 * is told to expect. The strings are contracts with other code: the publisher panels, for example,
 * send four of these method names to the host and take its answer under them.
 */
#include "scenes/GameTypes.h"

#include "level/Circular.h"
#include "level/Explosion.h"
#include "level/Finish.h"
#include "level/Layers.h"
#include "level/LevelController.h"
#include "level/LevelObjectPooler.h"
#include "level/ObjectCollector.h"
#include "level/ObjectPooler.h"
#include "level/Obstacle.h"
#include "level/ObstaclePart.h"
#include "level/ObstacleSpawner.h"
#include "level_ui/KeyboardCarControls.h"
#include "level_ui/LevelMusicController.h"
#include "level_ui/LevelTextController.h"
#include "level_ui/LevelUIController.h"
#include "menu/CarUIObject.h"
#include "menu/CheckpointUIObject.h"
#include "menu/ControlsPage.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "menu/MenuTextController.h"
#include "menu/ShopController.h"
#include "menu/TutorialArrowAnimation.h"
#include "menu/TypeWriterEffect.h"
#include "menu/UpgradeUIObject.h"
#include "platform/core/Reflection.h"
#include "platform/engine/EngineTypes.h"
#include "platform/host/HostMethods.h"
#include "platform/physics/Physics2D.h"
#include "services/AD.h"
#include "services/EmailManager.h"
#include "services/MoreGameManager.h"
#include "services/NuvoAds.h"
#include "services/PolicyManager.h"
#include "services/ZhuxiaoManager.h"
#include "state/GameController.h"
#include "state/SaveNotice.h"
#include "state/SceneLoader.h"
#include "state/SplashLoader.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/CameraShake.h"
#include "vehicle/CarController.h"
#include "vehicle/CarLoader.h"
#include "vehicle/Gun.h"
#include "vehicle/Parallax.h"
#include "zombies/BigZombie.h"
#include "zombies/BigZombieWithSkins.h"
#include "zombies/BossZombie.h"
#include "zombies/HangingZombie.h"
#include "zombies/HangingZombieTrigger.h"
#include "zombies/RunningZombie.h"
#include "zombies/SmallZombie.h"
#include "zombies/ZombieWithSkins.h"

// A new component takes two edits here: its header among the includes, since the template argument
// needs the class itself, and its own line below.
void RegisterGameTypes() {
    hw::RegisterEngineTypes();
    // The quoted name is a key separate from the C++ identifier, though the two agree in each
    // entry here. Renaming a class leaves its key as it was; changing the key changes what a
    // lookup by name finds.
    hw::RegisterComponent<Circular>("Circular");
    hw::RegisterComponent<Explosion>("Explosion");
    hw::RegisterComponent<Finish>("Finish");
    hw::RegisterComponent<LevelController>("LevelController");
    hw::RegisterComponent<LevelObjectPooler>("LevelObjectPooler");
    hw::RegisterComponent<ObjectCollector>("ObjectCollector");
    hw::RegisterComponent<ObjectPooler>("ObjectPooler");
    hw::RegisterComponent<Obstacle>("Obstacle");
    hw::RegisterComponent<ObstaclePart>("ObstaclePart");
    hw::RegisterComponent<ObstacleSpawner>("ObstacleSpawner");
    hw::RegisterComponent<KeyboardCarControls>("KeyboardCarControls");
    hw::RegisterComponent<LevelMusicController>("LevelMusicController");
    hw::RegisterComponent<LevelTextController>("LevelTextController");
    hw::RegisterComponent<LevelUIController>("LevelUIController");
    hw::RegisterComponent<CarUIObject>("CarUIObject");
    hw::RegisterComponent<CheckpointUIObject>("CheckpointUIObject");
    hw::RegisterComponent<MenuController>("MenuController");
    hw::RegisterComponent<MenuMusicController>("MenuMusicController");
    hw::RegisterComponent<MenuTextController>("MenuTextController");
    hw::RegisterComponent<ControlsPage>("ControlsPage");
    hw::RegisterComponent<ShopController>("ShopController");
    hw::RegisterComponent<TutorialArrowAnimation>("TutorialArrowAnimation");
    hw::RegisterComponent<TypeWriterEffect>("TypeWriterEffect");
    hw::RegisterComponent<UpgradeUIObject>("UpgradeUIObject");
    hw::RegisterComponent<AD>("AD");
    hw::RegisterComponent<EmailManager>("EmailManager");
    // The three buttons built on PanelButton<Self> are entered as the concrete classes. The
    // template itself has no entry; each class takes over its TestValue field through the Inherit
    // call in its own Reflect.
    hw::RegisterComponent<MoreGameManager>("MoreGameManager");
    // This one needs no host method further down: its result comes back through the callback it
    // hands to RewardedVideo's Show.
    hw::RegisterComponent<NuvoAds>("NuvoAds");
    hw::RegisterComponent<PolicyManager>("PolicyManager");
    hw::RegisterComponent<ZhuxiaoManager>("ZhuxiaoManager");
    hw::RegisterComponent<GameController>("GameController");
    hw::RegisterComponent<SaveNotice>("SaveNotice");
    hw::RegisterComponent<SceneLoader>("SceneLoader");
    hw::RegisterComponent<SplashLoader>("SplashLoader");
    hw::RegisterComponent<CameraFollow>("CameraFollow");
    hw::RegisterComponent<CameraShake>("CameraShake");
    hw::RegisterComponent<CarController>("CarController");
    hw::RegisterComponent<CarLoader>("CarLoader");
    hw::RegisterComponent<Gun>("Gun");
    hw::RegisterComponent<Parallax>("Parallax");
    hw::RegisterComponent<BigZombie>("BigZombie");
    hw::RegisterComponent<BigZombieWithSkins>("BigZombieWithSkins");
    hw::RegisterComponent<BossZombie>("BossZombie");
    hw::RegisterComponent<HangingZombie>("HangingZombie");
    hw::RegisterComponent<HangingZombieTrigger>("HangingZombieTrigger");
    hw::RegisterComponent<RunningZombie>("RunningZombie");
    hw::RegisterComponent<SmallZombie>("SmallZombie");
    hw::RegisterComponent<ZombieWithSkins>("ZombieWithSkins");

    // What the host may call by name, as the Java activity calls into the game.
    hw::HostMethods::Add<AD>("BuyCoinCallBack", &AD::BuyCoinCallBack);
    // Both coin callbacks end in AD::PayShopReward, but each needs its own entry because the host
    // picks the method by name.
    hw::HostMethods::Add<AD>("CoinBarCallBack", &AD::CoinBarCallBack);
    // From here on each string must equal the one its panel announces on being enabled:
    // EmailManager::OnEnable sends "setEmail", so the answer comes back under "setEmail". Case
    // matters when choosing the member: the lower-case setEmail takes the answer, while SetEmail
    // sends the announcement.
    hw::HostMethods::Add<EmailManager>("setEmail", &EmailManager::setEmail);
    hw::HostMethods::Add<MoreGameManager>("setMoreGame", &MoreGameManager::setMoreGame);
    hw::HostMethods::Add<PolicyManager>("setPolicy", &PolicyManager::setPolicy);
    hw::HostMethods::Add<ZhuxiaoManager>("setZhuxiao", &ZhuxiaoManager::setZhuxiao);

    // The pairs come from the Layers::kNamed table, so a layer added there is covered without a
    // change here.
    for (const Layers::Named& n : Layers::kNamed) hw::Physics2D::ExpectLayerName(n.layer, n.name);
}
