/*
 * Turns a particle property list into a ParticleData. parseParticles() has the text parsed into a
 * PlistValue and passes the top dict to Fields, whose methods each read one key into a variable
 * that already holds its default. A method that finds no acceptable value leaves the variable
 * alone, so defaults need no separate step. Some defaults derive from other keys, which makes the
 * order of the reads matter.
 */
#include "engine/internal/ParticleData.h"

#include "engine/Log.h"
#include "engine/internal/PlistValue.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Keeps a reference to the dict and a view of the source name, so it must not outlive either;
// parseParticles() keeps it local for that reason.
class Fields {
  public:
    Fields(const PlistValue& dict, std::string_view source) : m_dict(dict), m_source(source) {}

    void number(const char* key, float& out) const {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return;
        if (!v->isNumber())
            wrongType(key, "a number");
        else if (!usable(v->asReal()))
            wrongType(key, "a number of a usable size");
        else
            out = static_cast<float>(v->asReal());
    }

    void count(const char* key, int& out, int most) const {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return;
        // NaN has to be turned away here: it would pass through the clamp, and converting it to
        // int is undefined.
        if (!v->isNumber() || std::isnan(v->asReal())) {
            wrongType(key, "a number");
            return;
        }
        // Compared as a real, so a huge or fractional value converts safely.
        const double value = std::trunc(v->asReal());
        // The fraction is gone by now, so 2.9 becomes 2 without a message, while 5000 against a
        // limit of 2000 becomes 2000 and is logged. Infinity is clamped the same way.
        const double clamped = std::clamp(value, 0.0, static_cast<double>(most));
        if (clamped != value)
            log("Particle file \"%.*s\": \"%s\" of %g is out of 0..%d, %d used",
                static_cast<int>(m_source.size()), m_source.data(), key, value, most,
                static_cast<int>(clamped));
        out = static_cast<int>(clamped);
    }

    void string(const char* key, std::string& out) const {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return;
        if (v->isString())
            out = v->asString();
        else
            wrongType(key, "a string");
    }

    void pair(const char* key, float& x, float& y) const {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return;
        // Both numbers are accepted or neither, so x and y never mix a value from the file with a
        // default.
        if (auto p = parsePair(v->asString()); p && usable((*p)[0]) && usable((*p)[1])) {
            x = (*p)[0];
            y = (*p)[1];
        } else {
            wrongType(key, "\"{x,y}\"");
        }
    }

    void color(const char* key, ParticleData::Color& out) const {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return;
        // As with pair(), one unusable component rejects the whole colour.
        auto q = parseQuad(v->asString());
        if (q && std::all_of(q->begin(), q->end(), [](float c) { return usable(c); }))
            out = {(*q)[0], (*q)[1], (*q)[2], (*q)[3]};
        else
            wrongType(key, "\"{r,g,b,a}\"");
    }

  private:
    static bool usable(double v) { return std::isfinite(v) && std::fabs(v) <= ParticleData::kMaxMagnitude; }

    void wrongType(const char* key, const char* expected) const {
        // The source is a string_view and need not end in a zero, hence the explicit length for
        // printf.
        log("Particle file \"%.*s\": \"%s\" is not %s, default used", static_cast<int>(m_source.size()),
            m_source.data(), key, expected);
    }

    const PlistValue& m_dict;
    std::string_view m_source;
};

} // namespace

std::optional<ParticleData> parseParticles(std::string_view xml, std::string_view source) {
    std::optional<PlistValue> root = parsePlist(xml, source);
    if (!root)
        return std::nullopt;
    if (!root->isDict()) {
        log("Particle file \"%.*s\": not a dict", static_cast<int>(source.size()), source.data());
        return std::nullopt;
    }
    ParticleData p;
    Fields f(*root, source);
    f.string("texture", p.texture);
    f.count("count", p.count, ParticleData::kMaxCount);
    f.number("duration", p.duration);
    f.number("life", p.life);
    f.number("lifeVariance", p.lifeVariance);
    // Has to follow the reads of count and life. 200 particles living 4 seconds give 50 per
    // second, which keeps about 200 alive; a life of 0 or less cannot be divided by, so the count
    // itself is used.
    p.emissionRate = p.life > 0 ? static_cast<float>(p.count) / p.life : static_cast<float>(p.count);
    // A tiny life makes the quotient huge: 2000 / 0.0001 is 20 million, cut to 1e6 here. A rate
    // given in the file then replaces the derived one.
    p.emissionRate = std::min(p.emissionRate, static_cast<float>(ParticleData::kMaxMagnitude));
    f.number("emissionRate", p.emissionRate);
    f.number("speed", p.speed);
    f.number("speedVariance", p.speedVariance);
    f.number("angle", p.angle);
    f.number("angleVariance", p.angleVariance);
    f.number("gravityX", p.gravityX);
    f.number("gravityY", p.gravityY);
    f.pair("positionVariance", p.positionVarianceX, p.positionVarianceY);
    f.number("startSize", p.startSize);
    f.number("startSizeVariance", p.startSizeVariance);
    f.number("endSize", p.endSize);
    f.number("endSizeVariance", p.endSizeVariance);
    f.color("startColor", p.startColor);
    f.color("startColorVariance", p.startColorVariance);
    // Copied after startColor is read and before endColor is, so a missing or rejected endColor
    // means no change of colour. endSpin below works the same way.
    p.endColor = p.startColor;
    f.color("endColor", p.endColor);
    f.color("endColorVariance", p.endColorVariance);
    f.number("startSpin", p.startSpin);
    p.endSpin = p.startSpin;
    f.number("endSpin", p.endSpin);
    return p;
}

std::optional<ParticleData> loadParticles(std::string_view name, ResourcePath& res) {
    // parseParticles is handed over as the parser, so a loaded file passes the same checks as text
    // parsed directly.
    return res.readParsed(name, "particle file", parseParticles);
}

} // namespace eng
