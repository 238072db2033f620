/*
 * Runs coroutines in the order they were started and recycles both their frames and their records.
 * Start runs a routine at once; each co_await then stores what it waits for through SetWait, and
 * the two passes of a frame resume those that are due. Routines may start, stop or pause others,
 * or themselves, while they run, so a running one is only marked as stopped and Resume releases it
 * afterwards. A released slot stays out of use until Compact has taken it out of order_.
 */
#include "platform/routine/RoutineScheduler.h"

#include <array>
#include <new>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/util/Log.h"

namespace hw {
namespace {
// Coroutine frames are recycled by size class, so starting a routine again allocates nothing.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
// The link lies inside the free block itself, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};
std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}
}  // namespace

// Sizes round up to whole classes: a frame of 200 bytes gets class (200 + 63) / 64 = 4, a block of
// 256 bytes, and an empty list is refilled with 32 such blocks. The lists have no lock, so frames
// must not be made or freed on two threads at once.
void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) return ::operator new(size);
    auto& head = FreeLists()[cls];
    if (!head) {
        // A slab of frames at once: a burst of routines of one kind (the pieces of a broken
        // crate) takes them from here instead of allocating one each. Slabs are never returned.
        constexpr std::size_t kSlab = 32;
        auto* slab = static_cast<unsigned char*>(::operator new(cls * kClass * kSlab));
        for (std::size_t i = 0; i < kSlab; ++i) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * cls * kClass);
            b->next = head;
            head = b;
        }
    }
    FreeBlock* b = head;
    head = b->next;
    return b;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // Must round exactly as operator new does, or the block would land in the list of another
    // size.
    std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = FreeLists()[cls];
    FreeLists()[cls] = b;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_)
        if (r.inUse && r.handle) r.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Compact rewrites order_, which ResumeDue walks by index, so during a pass it has to wait
    // until the end.
    if (!inPass_ && !pendingFree_.empty()) Compact();
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r = Record{};
    r.handle = h;
    r.owner = owner;
    // Ids are not used twice, so an old handle cannot match a new routine in the same slot; 0 is
    // left to mean no routine.
    r.id = nextId_++;
    r.inUse = true;
    h.promise().slot = slot;
    order_.push_back(slot);
    // Copied before the first run: the routine may finish inside Resume, which clears the record's
    // id, or start others, which may move the records. The handle returned can therefore already
    // have ended.
    RoutineHandle handle{r.id};
    Resume(slot);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Record& r = records_[slot];
    r.wait = WaitKind::None;
    // While this is set, Stop and StopAll leave the frame alone, since a coroutine can only be
    // destroyed when it is suspended.
    r.running = true;
    Routine::Handle h = r.handle;
    h.resume();
    // The records may have grown while it ran.
    Record& after = records_[slot];
    after.running = false;
    // Carries out a stop requested during the run, now that the coroutine is suspended again.
    if (after.stopped || h.done()) Release(slot);
}

void RoutineScheduler::Release(std::uint32_t slot) {
    Record& r = records_[slot];
    if (!r.inUse) return;
    if (r.handle) r.handle.destroy();
    r.handle = {};
    r.inUse = false;
    r.owner = nullptr;
    r.id = 0;
    // Reused only once the start order no longer lists it.
    pendingFree_.push_back(slot);
}

// Drops released slots from order_, keeping the start order, and only then offers them for reuse.
// With order_ 0, 1, 2 and slot 1 released, order_ becomes 0, 2 and slot 1 goes to freeSlots_. Were
// it reused earlier, order_ would list it twice.
void RoutineScheduler::Compact() {
    std::size_t w = 0;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (records_[order_[i]].inUse) order_[w++] = order_[i];
    order_.resize(w);
    freeSlots_.insert(freeSlots_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (std::uint32_t s : order_) {
        Record& r = records_[s];
        if (r.inUse && r.id == handle.id) {
            r.stopped = true;
            if (!r.running) Release(s);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::uint32_t s : order_) {
        Record& r = records_[s];
        if (r.inUse && r.owner == owner && !r.stopped) {
            r.stopped = true;
            if (!r.running) Release(s);
        }
    }
}

// A routine stopped while running counts as ended here, though its record is still in use. The
// pointer holds only until records_ grows.
RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle handle) {
    if (!handle) return nullptr;
    for (std::uint32_t s : order_)
        if (records_[s].inUse && records_[s].id == handle.id && !records_[s].stopped) return &records_[s];
    return nullptr;
}

// Only sets a flag that ResumeDue skips; a routine that pauses itself still runs on to its next
// wait.
bool RoutineScheduler::Pause(RoutineHandle handle) {
    Record* r = Find(handle);
    if (r) r->paused = true;
    return r != nullptr;
}

// Continuing cuts the stored wait short: a routine paused one second into a five-second wait goes
// on at once. One that was not paused is left as it is. True means the routine was found, even if
// it finishes during this call.
bool RoutineScheduler::Continue(RoutineHandle handle) {
    Record* r = Find(handle);
    if (!r) return false;
    bool wasPaused = r->paused;
    r->paused = false;
    // One that continues itself from inside simply goes on to its wait.
    if (wasPaused && !r->running) Resume(r->handle.promise().slot);
    return true;
}

bool RoutineScheduler::IsPaused(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& r : records_)
        if (r.inUse && r.id == handle.id) return r.paused && !r.stopped;
    return false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& r : records_)
        if (r.inUse && r.id == handle.id) return !r.stopped;
    return false;
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    for (auto& r : records_) n += r.inUse && !r.stopped;
    return n;
}

// The frame and phase are stored with the wait so that ResumeDue can tell a wait begun in the
// current pass from an older one.
void RoutineScheduler::SetWait(std::uint32_t slot, WaitKind kind, double until) {
    Record& r = records_[slot];
    r.wait = kind;
    r.until = until;
    r.waitFrame = clock_.frameCount();
    r.waitPhase = phase_;
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    const std::uint64_t frame = clock_.frameCount();
    // Routines started during the pass are appended beyond n and not visited; they have already
    // run to their first wait.
    const std::size_t n = order_.size();
    inPass_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t s = order_[i];
        // Fetched anew for each slot, as the routine resumed before may have made records_ grow.
        Record& r = records_[s];
        if (!r.inUse || r.stopped || r.running || r.paused) continue;
        bool due = false;
        // Waits on time also need a later frame, so even a wait of zero seconds gives way once. A
        // wait of 0.5 s begun in frame 10 at time 2.0 ends in the first pass from frame 11 on
        // where the time is at least 2.5.
        switch (r.wait) {
            case WaitKind::NextFrame: due = !endOfFrame && r.waitFrame < frame; break;
            case WaitKind::GameSeconds: due = !endOfFrame && r.waitFrame < frame && clock_.time() >= r.until; break;
            case WaitKind::RealSeconds:
                due = !endOfFrame && r.waitFrame < frame && clock_.unscaledTime() >= r.until;
                break;
            case WaitKind::EndOfFrame:
                // A wait begun while end-of-frame routines run belongs to the next frame's pass.
                due = endOfFrame && (r.waitFrame < frame || r.waitPhase == 0);
                break;
            case WaitKind::None: break;
        }
        if (due) Resume(s);
    }
    inPass_ = false;
    Compact();
}

void RoutineScheduler::ResumeFrameWaits() { ResumeDue(false); }

void RoutineScheduler::ResumeEndOfFrameWaits() {
    phase_ = 1;
    ResumeDue(true);
    phase_ = 0;
}

namespace {
void SetWaitOnCurrent(Routine::Handle h, WaitKind kind, double until) {
    RoutineScheduler::Current().SetWait(h.promise().slot, kind, until);
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { SetWaitOnCurrent(h, WaitKind::NextFrame, 0); }
void EndOfFrame::await_suspend(Routine::Handle h) const { SetWaitOnCurrent(h, WaitKind::EndOfFrame, 0); }
// The deadline is fixed when the wait begins, and a pause does not move it.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    SetWaitOnCurrent(h, WaitKind::GameSeconds, GameClock::Current().time() + double(seconds));
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SetWaitOnCurrent(h, WaitKind::RealSeconds, GameClock::Current().unscaledTime() + double(seconds));
}

// The component's routine methods live with the routines, so the component (core) needs none of them.
RoutineHandle Component::StartCoroutine(Routine routine) {
    // A refused routine has run none of its body, as it begins suspended; its frame is freed with
    // the parameter.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Log::Error("a routine cannot start on '" + gameObject_->Path() + "' while the object is inactive");
        return {};
    }
    return RoutineScheduler::Current().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { RoutineScheduler::Current().Stop(handle); }
void Component::StopAllCoroutines() { RoutineScheduler::Current().StopAll(this); }

}  // namespace hw
