#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/internal/SequenceCore.h"

namespace engine::tween {

std::shared_ptr<internal::SequenceCore> Sequence::Editable(const char* what) const
{
    auto c = _core.lock();
    if (!c || !c->active) return nullptr;
    if (c->startupDone) {
        Log::Warning(Log::Format("Sequence: ", what, " ignored, the sequence has already started"));
        return nullptr;
    }
    return std::static_pointer_cast<internal::SequenceCore>(c);
}

void Sequence::Add(const TweenHandle& handle, Where where, float at)
{
    auto s = Editable("adding a tween");
    if (!s) return;
    auto t = handle.core();
    if (!t || !t->active) {
        Log::Warning("Sequence: a tween that has already ended cannot be added");
        return;
    }
    if (t->parent) {
        Log::Warning("Sequence: the tween already belongs to a sequence");
        return;
    }
    for (const internal::TweenCore* p = s.get(); p; p = p->parent)
        if (p == t.get()) {
            Log::Warning("Sequence: a sequence cannot contain itself");
            return;
        }
    if (t->manager != s->manager) {
        Log::Warning("Sequence: the tween belongs to another tween manager");
        return;
    }
    switch (where) {
    case Where::Append: s->Insert(std::move(t), s->duration); break;
    case Where::Prepend: s->Prepend(std::move(t)); break;
    case Where::Join: s->Insert(std::move(t), s->lastInsertTime); break;
    case Where::Insert: s->Insert(std::move(t), at); break;
    }
}

Sequence& Sequence::Append(const TweenHandle& t)
{
    Add(t, Where::Append, 0);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& t)
{
    Add(t, Where::Prepend, 0);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& t)
{
    Add(t, Where::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle& t)
{
    if (atPosition < 0) {
        Log::Warning(Log::Format("Sequence: insert time ", atPosition, " moved to 0"));
        atPosition = 0;
    }
    Add(t, Where::Insert, atPosition);
    return *this;
}

Sequence& Sequence::AppendInterval(float interval)
{
    if (auto s = Editable("AppendInterval")) s->AppendInterval(std::max(0.0f, interval));
    return *this;
}

Sequence& Sequence::PrependInterval(float interval)
{
    if (auto s = Editable("PrependInterval")) s->PrependInterval(std::max(0.0f, interval));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (auto s = Editable("AppendCallback")) s->InsertCallback(internal::MakeCallback(std::move(callback)), s->duration);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback)
{
    if (auto s = Editable("PrependCallback")) s->InsertCallback(internal::MakeCallback(std::move(callback)), 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback)
{
    if (auto s = Editable("InsertCallback"))
        s->InsertCallback(internal::MakeCallback(std::move(callback)), std::max(0.0f, atPosition));
    return *this;
}

}  // namespace engine::tween
