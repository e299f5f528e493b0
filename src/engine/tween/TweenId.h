// The key tweens are found by for global control: an int, a string, or an object's address.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace engine::tween {

class TweenId {
public:
    TweenId() = default;
    TweenId(int value) : _kind(Kind::Int), _int(value) {}  // NOLINT: implicit on purpose
    TweenId(const char* text) { if (text) { _kind = Kind::String; _text = text; } }  // NOLINT
    TweenId(std::string text) : _kind(Kind::String), _text(std::move(text)) {}  // NOLINT
    TweenId(std::string_view text) : _kind(Kind::String), _text(text) {}  // NOLINT
    /// An object's address: matches tweens whose target or id is that object.
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    TweenId(T* object) : _kind(object ? Kind::Pointer : Kind::None), _pointer(object)  // NOLINT
    {
    }

    bool IsEmpty() const { return _kind == Kind::None; }
    bool IsPointer() const { return _kind == Kind::Pointer; }
    const void* pointer() const { return _pointer; }

    bool operator==(const TweenId& o) const
    {
        if (_kind != o._kind) return false;
        switch (_kind) {
        case Kind::None: return true;
        case Kind::Int: return _int == o._int;
        case Kind::String: return _text == o._text;
        case Kind::Pointer: return _pointer == o._pointer;
        }
        return false;
    }

private:
    enum class Kind : unsigned char { None, Int, String, Pointer };
    Kind _kind = Kind::None;
    int _int = 0;
    std::string _text;
    const void* _pointer = nullptr;
};

}  // namespace engine::tween
