#pragma once
// One value of the player's record as it was stored, whatever its type, and
// the conversions a typed read applies. Both stores share these rules, so a
// key written as one type and read as another reads the same everywhere;
// a player may also have edited the file by hand.
#include <optional>
#include <string>
#include <variant>

namespace eng {

class StoredValue {
  public:
    StoredValue() = default; // no value (an SQL NULL): every read gives the default
    static StoredValue ofInteger(long long value);
    static StoredValue ofReal(double value);
    static StoredValue ofText(std::string value);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    // Integers outside the int range are clamped; reals are truncated; text
    // holding a number reads as that number; anything else gives the default.
    int toInt(int defaultValue) const;
    // The same, nothing where toInt would give the default.
    std::optional<int> asInt() const;
    // Numbers are true when non-zero; text may also say true/false/yes/no.
    bool toBool(bool defaultValue) const;
    // Numbers read as their decimal text.
    std::string toString(const std::string& defaultValue) const;

    // The value as it was stored, for writing it back unchanged.
    using Held = std::variant<std::monostate, long long, double, std::string>;
    const Held& held() const { return m_value; }

  private:
    Held m_value;
};

} // namespace eng
