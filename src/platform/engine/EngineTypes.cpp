/*
 * Fills the component registry with the engine's types and hands the scene manager the function
 * that reads scene files. The two belong together: the reader looks up the "type" of each
 * component entry in that registry, creates the component from what it finds there and reads its
 * fields through the same type. Registration therefore has to come before the first scene is read,
 * or its components are reported as unknown.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/anim/SkeletonRenderer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/SceneFile.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLine.h"

namespace hw {

// The engine's component types, by folder. A type missing here cannot be named by a scene.
void RegisterEngineTypes() {
    // Scenes are read from their files under resources/scenes/.
    SceneManager::SetReader(ReadSceneFile);
    // The string is the spelling that scene and prefab files use for "type", so changing one here
    // breaks the files that name it: they fail with "unknown component type". A new type needs its
    // header above and a line in this list; the reader itself stays as it is, since it works
    // through the registered type alone.
    RegisterComponent<SkeletonAnimation>("SkeletonAnimation");
    RegisterComponent<SkeletonRagdoll2D>("SkeletonRagdoll2D");
    RegisterComponent<SkeletonRenderer>("SkeletonRenderer");
    RegisterComponent<AudioListener>("AudioListener");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<CircleCollider2D>("CircleCollider2D");
    RegisterComponent<BoxCollider2D>("BoxCollider2D");
    RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
    RegisterComponent<EdgeCollider2D>("EdgeCollider2D");
    RegisterComponent<HingeJoint2D>("HingeJoint2D");
    RegisterComponent<Rigidbody2D>("Rigidbody2D");
    RegisterComponent<WheelJoint2D>("WheelJoint2D");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<GroundRenderer>("GroundRenderer");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<Button>("Button");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<Image>("Image");
    RegisterComponent<Label>("Label");
    RegisterComponent<RectMask>("RectMask");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<UiLine>("UiLine");
}

}  // namespace hw
