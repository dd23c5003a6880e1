/*
 * Builds the settings of one particle burst as property list text and returns it as a string,
 * writing nothing to disk. Keys and texture name go in unescaped, so they must hold no XML markup
 * characters.
 */
#include "ParticleWriter.h"

#include <sstream>

namespace gen {

std::string ParticleWriter::redBurst(const std::string& texture) {
    std::ostringstream o;
    auto real = [&](const char* key, double v) {
        o << "  <key>" << key << "</key><real>" << v << "</real>\n";
    };
    auto text = [&](const char* key, const std::string& v) {
        o << "  <key>" << key << "</key><string>" << v << "</string>\n";
    };
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    text("texture", texture);
    // Matches the rate and duration below: 600 per second for 0.08 seconds gives 48, so change the
    // three together.
    o << "  <key>count</key><integer>48</integer>\n";
    real("duration", 0.08);
    real("emissionRate", 600);
    real("life", 0.7);
    real("lifeVariance", 0.25);
    real("speed", 300);
    real("speedVariance", 140);
    real("angle", 90);
    real("angleVariance", 75);
    real("gravityX", 0);
    // At the mean speed a bit peaks after 300 / 900 = 0.33 seconds, well within its 0.7 of life.
    real("gravityY", -900);
    text("positionVariance", "{40,12}");
    real("startSize", 18);
    real("startSizeVariance", 7);
    real("endSize", 5);
    real("endSizeVariance", 3);
    text("startColor", "{1,0,0,1}");
    text("startColorVariance", "{0,0,0,0}");
    text("endColor", "{1,0.25,0.25,0}");
    text("endColorVariance", "{0,0,0,0}");
    real("startSpin", 0);
    real("endSpin", 270);
    o << "</dict>\n</plist>\n";
    return o.str();
}

} // namespace gen
