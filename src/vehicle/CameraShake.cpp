/*
 * Shakes a camera by adding noise to the rotation it had at Start, for a set length of time. Start
 * must run before ShakeCamera, because the stored rotation is both the centre of the wobble and
 * what is put back at the end. Each shake is a coroutine that moves on once a frame.
 */
#include "vehicle/CameraShake.h"

#include "platform/core/ClassState.h"

#include "platform/core/FieldTraits.h"

#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/util/Noise.h"

void CameraShake::Reflect(hw::Fields<CameraShake>& f) {
    f("duration", &CameraShake::duration)("speed", &CameraShake::speed)("magnitude", &CameraShake::magnitude)(
        "damper", &CameraShake::damper)("mainCamera", &CameraShake::mainCamera);

}

HW_STATE(CameraShake, Instance);

void CameraShake::Awake() { Instance.TryRegister(this); }

void CameraShake::Start() {
    if (mainCamera) originalRot = mainCamera->transform().localEulerAngles();
}

void CameraShake::ShakeCamera() {
    // A new shake cuts the running one off; it ends by restoring the rotation recorded at start.
    StopAllCoroutines();
    // The damper curve is read where it lies: copying it into each shake would allocate.
    StartCoroutine(ShakeRotation(originalRot, duration, speed, magnitude, &damper));
}

hw::Routine CameraShake::ShakeRotation(hw::Vec3 original, float length, float noiseSpeed, float strength,
                                       const hw::AnimationCurve* curve) {
    float elapsed = 0;
    for (;;) {
        if (!mainCamera) co_return;
        if (elapsed >= length) {
            mainCamera->transform().SetLocalEulerAngles(original);
            co_return;
        }
        elapsed += hw::Time::deltaTime();
        // With a length of 2, an elapsed time of 1 reads the curve at 0.5. An empty curve keeps
        // the full strength throughout.
        float m = curve->empty() ? strength : curve->Evaluate(elapsed / length) * strength;
        float t = hw::Time::time();
        float noiseY = hw::PerlinNoise(0, t * noiseSpeed);
        float noiseZ = hw::PerlinNoise(0.5f, t * noiseSpeed * 0.5f);
        // Taking off half of m centres the wobble: with m = 2, a noise of 0.75 adds 0.5 and a
        // noise of 0.25 takes 0.5 away.
        mainCamera->transform().SetLocalEulerAngles(
            {original.x, original.y + m * noiseY - m / 2, original.z + m * noiseZ - m / 2});
        co_await hw::NextFrame{};
    }
}
