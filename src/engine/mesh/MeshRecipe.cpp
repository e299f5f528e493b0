#include "engine/mesh/MeshRecipe.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

struct ShapeEntry { MeshShape shape; const char* name; };
constexpr ShapeEntry SHAPES[] = {
    {MeshShape::Sphere, "sphere"},     {MeshShape::Box, "box"},         {MeshShape::RoundBox, "roundbox"},
    {MeshShape::Cylinder, "cylinder"}, {MeshShape::Cone, "cone"},       {MeshShape::Capsule, "capsule"},
    {MeshShape::Egg, "egg"},           {MeshShape::Teardrop, "teardrop"}, {MeshShape::Torus, "torus"},
    {MeshShape::Lathe, "lathe"},       {MeshShape::Star, "star"},       {MeshShape::Heart, "heart"},
    {MeshShape::Crescent, "crescent"}, {MeshShape::Polygon, "polygon"}, {MeshShape::Extrude, "extrude"},
};

// Collects the first fault with where it happened; parsing stops at the first one.
class Reader {
public:
    explicit Reader(std::string where) : _where(std::move(where)) {}

    bool Fail(const std::string& what)
    {
        if (_error.empty()) _error = what;
        return false;
    }
    const std::string& Error() const { return _error; }
    const std::string& Where() const { return _where; }

    bool Number(const json& obj, const char* key, float& out, float lo, float hi, const std::string& at)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(at + "\"" + key + "\" must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return Fail(Log::Format(at, "\"", key, "\" = ", v, " is outside ", lo, "..", hi));
        out = static_cast<float>(v);
        return true;
    }

    bool Integer(const json& obj, const char* key, int& out, int lo, int hi, const std::string& at)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer()) return Fail(at + "\"" + key + "\" must be an integer");
        long long v = it->get<long long>();
        if (v < lo || v > hi) return Fail(Log::Format(at, "\"", key, "\" = ", v, " is outside ", lo, "..", hi));
        out = static_cast<int>(v);
        return true;
    }

    bool Vector(const json& obj, const char* key, Vec3& out, float lo, float hi, const std::string& at)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array() || it->size() != 3) return Fail(at + "\"" + key + "\" must be an array of 3 numbers");
        for (int i = 0; i < 3; ++i) {
            const json& e = (*it)[static_cast<size_t>(i)];
            if (!e.is_number()) return Fail(at + "\"" + key + "\" must be an array of 3 numbers");
            double v = e.get<double>();
            if (!std::isfinite(v) || v < lo || v > hi)
                return Fail(Log::Format(at, "\"", key, "\"[", i, "] = ", v, " is outside ", lo, "..", hi));
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    bool Points(const json& obj, const char* key, std::vector<Vec2>& out, size_t minCount, Vec2 lo, Vec2 hi,
                const std::string& at)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return Fail(at + "needs \"" + key + "\"");
        if (!it->is_array() || it->size() < minCount)
            return Fail(Log::Format(at, "\"", key, "\" must be an array of at least ", minCount, " [a, b] pairs"));
        if (it->size() > 256) return Fail(at + "\"" + key + "\" has more than 256 points");
        out.clear();
        for (const json& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(at + "\"" + key + "\" holds an entry that is not an [a, b] pair");
            Vec2 v{p[0].get<float>(), p[1].get<float>()};
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.x < lo.x || v.x > hi.x || v.y < lo.y || v.y > hi.y)
                return Fail(Log::Format(at, "\"", key, "\" point (", v.x, ", ", v.y, ") is outside its range"));
            out.push_back(v);
        }
        return true;
    }

private:
    std::string _where;
    std::string _error;
};

// Twice the signed area of a closed outline: positive when counter-clockwise.
float SignedArea2(const std::vector<Vec2>& pts)
{
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

bool ReadPart(Reader& r, const json& j, size_t index, MeshPart& part)
{
    const std::string at = Log::Format("part ", index, ": ");
    if (!j.is_object()) return r.Fail(at + "must be an object");

    auto shapeIt = j.find("shape");
    if (shapeIt == j.end() || !shapeIt->is_string()) return r.Fail(at + "needs a \"shape\" string");
    const std::string shapeName = shapeIt->get<std::string>();
    if (!MeshShapeFromName(shapeName, part.shape)) return r.Fail(at + "unknown shape \"" + shapeName + "\"");

    if (!r.Vector(j, "size", part.size, 0.001f, 100.0f, at)) return false;
    if (!r.Vector(j, "pos", part.pos, -100.0f, 100.0f, at)) return false;
    if (!r.Vector(j, "rot", part.rot, -3600.0f, 3600.0f, at)) return false;

    if (auto it = j.find("color"); it != j.end()) {
        if (!it->is_string() || !Color::FromHex(it->get<std::string>().c_str(), part.color))
            return r.Fail(at + "\"color\" must be a \"#RRGGBB\" text");
    }
    if (auto it = j.find("flat"); it != j.end()) {
        if (!it->is_boolean()) return r.Fail(at + "\"flat\" must be true or false");
        part.flat = it->get<bool>();
    }
    if (!r.Integer(j, "segments", part.segments, 3, 48, at)) return false;

    switch (part.shape) {
        case MeshShape::RoundBox: return r.Number(j, "radius", part.radius, 0.0f, 1.0f, at);
        case MeshShape::Cylinder: return r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Cone:
            return r.Number(j, "top", part.top, 0.0f, 1.0f, at) && r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Egg: return r.Number(j, "sharp", part.sharp, 0.0f, 0.6f, at);
        case MeshShape::Torus:
            return r.Number(j, "tube", part.tube, 0.02f, 0.9f, at) && r.Number(j, "arc", part.arc, 10.0f, 360.0f, at);
        case MeshShape::Lathe: {
            if (!r.Points(j, "profile", part.profile, 2, {0.0f, -0.5f}, {0.5f, 0.5f}, at)) return false;
            for (size_t i = 1; i < part.profile.size(); ++i)
                if (Vec2::Distance(part.profile[i], part.profile[i - 1]) < 1e-5f)
                    return r.Fail(Log::Format(at, "\"profile\" repeats point ", i));
            return true;
        }
        case MeshShape::Star:
            part.points = 5;
            part.inner = 0.5f;
            return r.Integer(j, "points", part.points, 3, 12, at) && r.Number(j, "inner", part.inner, 0.2f, 0.9f, at) &&
                   r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Polygon:
            part.points = 6;
            return r.Integer(j, "points", part.points, 3, 12, at) && r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Crescent:
            part.inner = 0.7f;
            return r.Number(j, "inner", part.inner, 0.5f, 0.95f, at) && r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Heart: return r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at);
        case MeshShape::Extrude: {
            if (!r.Number(j, "bevel", part.bevel, 0.0f, 0.5f, at)) return false;
            if (!r.Points(j, "outline", part.outline, 3, {-0.5f, -0.5f}, {0.5f, 0.5f}, at)) return false;
            for (size_t i = 0, n = part.outline.size(); i < n; ++i)
                if (Vec2::Distance(part.outline[i], part.outline[(i + 1) % n]) < 1e-5f)
                    return r.Fail(Log::Format(at, "\"outline\" repeats point ", i));
            if (SignedArea2(part.outline) <= 1e-6f) return r.Fail(at + "\"outline\" must run counter-clockwise");
            return true;
        }
        case MeshShape::Sphere:
        case MeshShape::Box:
        case MeshShape::Capsule:
        case MeshShape::Teardrop: return true;
    }
    return true;
}

bool ReadRecipe(Reader& r, const json& j, MeshRecipe& recipe)
{
    if (!j.is_object()) return r.Fail("the recipe must be a JSON object");
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
        return r.Fail("needs a non-empty \"name\" text");
    recipe.name = nameIt->get<std::string>();
    if (!r.Vector(j, "rot", recipe.rot, -3600.0f, 3600.0f, "")) return false;
    if (!r.Number(j, "scale", recipe.scale, 0.01f, 100.0f, "")) return false;

    auto partsIt = j.find("parts");
    if (partsIt == j.end() || !partsIt->is_array() || partsIt->empty())
        return r.Fail("needs a non-empty \"parts\" array");
    if (partsIt->size() > 64) return r.Fail("has more than 64 parts");
    recipe.parts.resize(partsIt->size());
    for (size_t i = 0; i < partsIt->size(); ++i)
        if (!ReadPart(r, (*partsIt)[i], i, recipe.parts[i])) return false;
    return true;
}

}  // namespace

const char* MeshShapeName(MeshShape shape)
{
    for (const ShapeEntry& e : SHAPES)
        if (e.shape == shape) return e.name;
    return "?";
}

bool MeshShapeFromName(std::string_view name, MeshShape& out)
{
    if (name == "ellipsoid") { out = MeshShape::Sphere; return true; }
    for (const ShapeEntry& e : SHAPES)
        if (name == e.name) { out = e.shape; return true; }
    return false;
}

std::optional<MeshRecipe> ParseMeshRecipe(std::string_view text, std::string_view source)
{
    Reader r(source.empty() ? std::string("mesh recipe") : std::string(source));
    json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Log::Error(Log::Format("Bad mesh recipe ", r.Where(), ": not valid JSON"));
        return std::nullopt;
    }
    MeshRecipe recipe;
    bool ok = false;
    try {
        ok = ReadRecipe(r, j, recipe);
    } catch (const std::exception& e) {  // a type nlohmann refuses to convert; the checks above should prevent it
        r.Fail(e.what());
    }
    if (!ok) {
        Log::Error(Log::Format("Bad mesh recipe ", r.Where(), ": ", r.Error()));
        return std::nullopt;
    }
    return recipe;
}

}  // namespace engine
