/*
 * Keeps one process-wide TextLocale, built with its defaults on first use and replaced whole by
 * setTextLocale.
 */
#include "platform/com/TextLocale.h"

namespace com {

namespace {
TextLocale& current() {
    static TextLocale locale;
    return locale;
}
}  // namespace

const TextLocale& textLocale() { return current(); }

void setTextLocale(TextLocale locale) { current() = std::move(locale); }

}  // namespace com
