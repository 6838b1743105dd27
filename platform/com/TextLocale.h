#pragma once
// The locale the variant text rules read: decimal and group separators, the date and time
// patterns of the general date form. The os layer sets it from the user's settings; tests set
// it directly. Patterns use the format() tokens (yyyy mm dd hh nn ss, "AM/PM" for 12-hour time).

#include <string>

namespace com {

struct TextLocale {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string shortDate = "yyyy-mm-dd";
    std::string longDate = "dddd, mmmm d, yyyy";
    std::string longTime = "hh:nn:ss";
    std::string shortTime = "hh:nn";
    std::string am = "AM";
    std::string pm = "PM";
};

const TextLocale& textLocale();
void setTextLocale(TextLocale locale);

// Sets a locale for the lifetime of the guard, then puts the previous one back.
class TextLocaleGuard {
  public:
    explicit TextLocaleGuard(TextLocale locale) : saved_(textLocale()) { setTextLocale(std::move(locale)); }
    ~TextLocaleGuard() { setTextLocale(std::move(saved_)); }
    TextLocaleGuard(const TextLocaleGuard&) = delete;
    TextLocaleGuard& operator=(const TextLocaleGuard&) = delete;

  private:
    TextLocale saved_;
};

}  // namespace com
