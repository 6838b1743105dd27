/*
 * Implements the parameter field: its value, its kind (ctNotSet through ctCommand), the design
 * properties saved with a page, and the simulated user actions that change the value and raise
 * named events through ObjectEvent. displayText turns the value into what the field shows,
 * according to its kind, value list and format. userClick, userType, userKey and userMenu check
 * usable() (and, for clicking and typing, Locked) before they set the value or raise anything.
 * valueListEntries parses the number:text list that both display and typing rely on.
 */
#include "platform/controls/ctlParameter.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace PXKCTL01 {

namespace {

const ui::Registration kReg{"PXKCTL01.ctlParameter", [] { return std::make_shared<ctlParameter>(); }};

// Accepts text only when stol reads all of it: "12" gives 12, while "12a", "" and text stol cannot
// convert give false. Leading whitespace is skipped by stol, so " 12" is accepted.
bool parseLong(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size()) return false;
        out = static_cast<int32_t>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// The format applies only to numbers. Null shows as empty, and a conversion or format error also
// yields empty text instead of raising.
std::string textOf(const com::Variant& v, const std::string& format) {
    try {
        if (!format.empty() && v.isNumber()) return com::format(v, format);
        return v.isNull() ? std::string() : v.toString();
    } catch (const com::Error&) {
        return {};
    }
}

// Font text is name,size. The name is everything before the first comma, so "Name,12" gives name
// "Name" and size 12. A missing or unreadable size leaves the FieldFont default.
FieldFont parseFont(const std::string& text) {
    FieldFont f;
    auto comma = text.find(',');
    f.name = text.substr(0, comma);
    if (comma != std::string::npos) {
        try {
            f.size = std::stod(text.substr(comma + 1));
        } catch (...) {
        }
    }
    return f;
}

}  // namespace

// Splits on '|' and keeps entries of the form number:text; an entry without a colon, or with a
// non-number before it, is dropped. For "1:On|x|2:Off" the result is {1,"On"},{2,"Off"}. Text
// after the first colon is kept whole, colons included. Duplicate numbers stay in order, so
// displayText uses the first.
std::vector<std::pair<int32_t, std::string>> valueListEntries(const std::string& list) {
    std::vector<std::pair<int32_t, std::string>> out;
    size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        size_t end = list.find('|', start);
        std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto colon = entry.find(':');
        int32_t n = 0;
        if (colon != std::string::npos && parseLong(entry.substr(0, colon), n))
            out.emplace_back(n, entry.substr(colon + 1));
        if (end == std::string::npos) break;
        // A trailing '|' leads to one last empty entry, which has no colon and is dropped; "1:a|"
        // gives only {1,"a"}.
        start = end + 1;
    }
    return out;
}

ctlParameter::ctlParameter() : UserControl("ctlParameter") {}

void ctlParameter::setControlType(int16_t t) {
    // A kind outside ctNotSet..ctCommand is refused and the old kind kept. onReadProperties goes
    // through here too, so an out-of-range saved kind raises during loading.
    if (t < ctNotSet || t > ctCommand)
        throw com::Error(ui::kInvalidPropertyValue, "ctlParameter", "Invalid property value");
    controlType_ = t;
}

const std::string& ctlParameter::MenuItemCaption(int16_t n) const {
    // Menu items are numbered from 1 for callers, while menu_ is indexed from 0.
    if (n < 1 || n > MenuItemCount())
        throw com::Error(com::err::SubscriptOutOfRange, "ctlParameter", "Subscript out of range");
    return menu_[n - 1];
}

void ctlParameter::setMenuItemCaption(int16_t n, std::string caption) {
    if (n < 1 || n > MenuItemCount())
        throw com::Error(com::err::SubscriptOutOfRange, "ctlParameter", "Subscript out of range");
    menu_[n - 1] = std::move(caption);
}

std::string ctlParameter::displayText() const {
    // A masked field shows kMask whatever its kind or value.
    if (masked_) return kMask;
    switch (controlType_) {
        case ctBoolean:
            try {
                // An empty or null value shows nothing. A value toBool cannot read falls back to
                // its plain text.
                return value_.isEmpty() || value_.isNull() ? "" : (value_.toBool() ? "[x]" : "[ ]");
            } catch (const com::Error&) {
                return textOf(value_, {});
            }
        case ctChoice: {
            int32_t n = 0;
            try {
                if (value_.isEmpty() || value_.isNull()) return {};
                // The number is looked up in the value list. With list "1:On|2:Off", value 2 shows
                // "Off", while value 3, being absent, shows its plain text. A non-numeric value
                // also shows as plain text.
                n = value_.toLong();
            } catch (const com::Error&) {
                return textOf(value_, {});
            }
            for (auto& [k, text] : valueListEntries(valueList_))
                if (k == n) return text;
            return textOf(value_, {});
        }
        default:
            // Every other kind shows the value's text, formatted by valueFormat_ when the value is
            // a number and a format is set.
            return textOf(value_, valueFormat_);
    }
}

void ctlParameter::raise(const char* name, std::vector<com::Variant> params) {
    std::string n = name;
    ObjectEvent.raise(n, params);
}

bool ctlParameter::userClick() {
    // A locked field takes no clicks of any kind; only boolean and command fields react.
    if (!usable() || locked_) return false;
    switch (controlType_) {
        case ctBoolean: {
            bool now = false;
            try {
                // A value toBool cannot read counts as false, so the first click on it sets true.
                now = !value_.isEmpty() && !value_.isNull() && value_.toBool();
            } catch (const com::Error&) {
            }
            // The value is toggled before Click is raised, so handlers see the new state.
            value_ = !now;
            raise("Click");
            return true;
        }
        case ctCommand:
            raise("Click");
            return true;
        default:
            return false;
    }
}

bool ctlParameter::userType(const std::string& text, bool commit) {
    if (!usable()) return false;
    // Locked is reported as ReadOnly and raises nothing, unlike the other refusals, which first
    // pass through Taken.
    if (locked_) {
        setLastTyped(ui::Typed::ReadOnly);
        return false;
    }
    // Taken is set first and is overwritten by refuse in each rejected case, so lastTyped always
    // reflects the outcome.
    setLastTyped(ui::Typed::Taken);
    const auto refuse = [this](ui::Typed why) {
        setLastTyped(why);
        return false;
    };
    switch (controlType_) {
        case ctNotSet:
        case ctEdit: {
            // Text longer than the element is handed on whole, so the element's check refuses it;
            // a cut text would be taken as if the user had typed it.
            const std::string t = upperCase_ ? com::ucase(text) : text;
            // StartEdit and EndEdit are raised on every accepted edit, and Change only when the
            // text differs. A value that is not a string always counts as changed. commit is
            // passed as the argument of EndEdit.
            raise("StartEdit");
            if (!value_.isString() || value_.asString() != t) {
                value_ = t;
                raise("Change");
            }
            raise("EndEdit", {com::Variant(commit)});
            return true;
        }
        case ctBoolean: {
            std::string u = com::lcase(text);
            // Compared in lower case: "TRUE", "1", "-1" and "[X]" mean true, while "false", "0"
            // and "[ ]" mean false. Anything else is refused as Unreadable, and the value stays as
            // it was.
            bool v = u == "true" || u == "1" || u == "-1" || u == "[x]";
            if (!v && u != "false" && u != "0" && u != "[ ]") return refuse(ui::Typed::Unreadable);
            value_ = v;
            raise("Click");
            return true;
        }
        case ctChoice:
            // The user picks an entry by its number or its text.
            for (auto& [n, entry] : valueListEntries(valueList_))
                if (entry == text || std::to_string(n) == text) {
                    // The first entry that matches by text or by number wins. With list "1:2|2:x",
                    // typing "2" matches the text of entry 1 and stores 1, not 2.
                    value_ = n;
                    raise("Click");
                    return true;
                }
            return refuse(ui::Typed::NotAChoice);
        case ctBitEnum:
            // Only '0', '1' and '|' are allowed, and the text is stored as typed; an empty text
            // passes and sets the value to an empty string.
            for (char ch : text)
                if (ch != '0' && ch != '1' && ch != '|') return refuse(ui::Typed::Character);
            value_ = text;
            raise("Click");
            return true;
        default:
            // Any other kind, such as ctCommand, refuses typed text as NoText.
            return refuse(ui::Typed::NoText);
    }
}

bool ctlParameter::userKey(int16_t keyCode, int16_t shift) {
    // Keys are raised even on a locked field; only usable() decides.
    if (!usable()) return false;
    raise("KeyDown", {com::Variant(keyCode), com::Variant(shift)});
    return true;
}

bool ctlParameter::userMenu(int16_t item) {
    // An item outside 1..MenuItemCount() is ignored and returns false, whereas MenuItemCaption
    // raises for the same index.
    if (!usable() || item < 1 || item > MenuItemCount()) return false;
    raise("MenuClick", {com::Variant(item)});
    return true;
}

std::string ctlParameter::state() const {
    // The value part uses displayText, so a masked field reports kMask and a choice field reports
    // its entry text.
    std::string s = "tag=" + ui::printable(tag_) + " kind=" + std::to_string(controlType_) +
                    " label=" + ui::quoted(label_) + " value=" + ui::quoted(displayText());
    if (!unit_.empty()) s += " unit=" + ui::quoted(unit_);
    // The icon appears only when a picture with a non-empty key is set.
    if (statusIcon_ && !statusIcon_->key.empty()) s += " icon=" + ui::printable(statusIcon_->key);
    if (locked_) s += " locked";
    return s;
}

const com::MemberTable* ctlParameter::members() const {
    using M = com::Members<ctlParameter>;
    using V = com::Variant;
    static const com::MemberTable table([] {
        std::vector<com::Member> m = Control::extenderMembers();
        std::vector<com::Member> own = {
            M::property("parameterTag", 0x68030000, &ctlParameter::parameterTag,
                        [](ctlParameter& f, const V& v) { f.setParameterTag(v.toString()); }),
            M::method("MenuItemCaption", 0x68030003,
                      [](ctlParameter& f, std::vector<V>& a) {
                          // One member serves both directions: two arguments set caption n, one
                          // argument reads it, and none raises InvalidProcedureCall.
                          if (a.size() >= 2) {
                              f.setMenuItemCaption(a[0].toInteger(), a[1].toString());
                              return V();
                          }
                          if (a.empty()) throw com::Error(com::err::InvalidProcedureCall, "ctlParameter");
                          return V(f.MenuItemCaption(a[0].toInteger()));
                      }),
            M::property("Value", 0x68030006, &ctlParameter::Value, [](ctlParameter& f, const V& v) { f.setValue(v); }),
            M::property("ControlType", 0x68030007, &ctlParameter::ControlType,
                        [](ctlParameter& f, const V& v) { f.setControlType(v.toInteger()); }),
            M::property("IconToolTip", 0x68030009, &ctlParameter::IconToolTip,
                        [](ctlParameter& f, const V& v) { f.setIconToolTip(v.toString()); }),
            M::property("ValueToolTip", 0x6803000A, &ctlParameter::ValueToolTip,
                        [](ctlParameter& f, const V& v) { f.setValueToolTip(v.toString()); }),
            M::property("ValueList", 0x6803000C, &ctlParameter::ValueList,
                        [](ctlParameter& f, const V& v) { f.setValueList(v.toString()); }),
            M::property("ValueFormat", 0x6803000D, &ctlParameter::ValueFormat,
                        [](ctlParameter& f, const V& v) { f.setValueFormat(v.toString()); }),
            M::property("UnitText", 0x68030017, &ctlParameter::UnitText,
                        [](ctlParameter& f, const V& v) { f.setUnitText(v.toString()); }),
            M::property("LabelText", 0x68030018, &ctlParameter::LabelText,
                        [](ctlParameter& f, const V& v) { f.setLabelText(v.toString()); }),
            M::property("Locked", 0x68030019, &ctlParameter::Locked,
                        [](ctlParameter& f, const V& v) { f.setLocked(v.toBool()); }),
            M::property("ForeColor", 0x6803001A, &ctlParameter::ForeColor,
                        [](ctlParameter& f, const V& v) { f.setForeColor(v.toLong()); }),
            M::property("ValueForeColor", 0x6803001B, &ctlParameter::ValueForeColor,
                        [](ctlParameter& f, const V& v) { f.setValueForeColor(v.toLong()); }),
            M::property("ValueMaxLength", 0x6803001C, &ctlParameter::ValueMaxLength,
                        [](ctlParameter& f, const V& v) { f.setValueMaxLength(v.toLong()); }),
            M::property("ValueUpperCase", 0x6803001D, &ctlParameter::ValueUpperCase,
                        [](ctlParameter& f, const V& v) { f.setValueUpperCase(v.toBool()); }),
            M::property(
                "StatusIcon", 0x6803001E, [](ctlParameter& f) { return V(com::ObjectPtr(f.StatusIcon())); },
                [](ctlParameter& f, const V& v) { f.setStatusIcon(v.toObject<ui::Picture>()); }),
            M::property("Masked", 0x6803001F, &ctlParameter::Masked,
                        [](ctlParameter& f, const V& v) { f.setMasked(v.toBool()); }),
            M::method(
                "AddMenuItem", 0x60030020,
                [](ctlParameter& f, std::vector<V>& a) { f.AddMenuItem(a.empty() ? std::string() : a[0].toString()); }),
            M::method("RemoveMenuItems", 0x60030021, &ctlParameter::RemoveMenuItems),
        };
        m.insert(m.end(), own.begin(), own.end());
        return m;
    }());
    return &table;
}

void ctlParameter::onReadProperties(const com::PropertyBag& bag) {
    // Each missing entry takes the default given here, and onWriteProperties passes the same
    // default on write, so a field saved with its defaults reads back unchanged. The unit text
    // defaults to "Unit".
    tag_ = bag.ReadProperty("parametertag", "").toString();
    label_ = bag.ReadProperty("labeltext", "").toString();
    labelWidth_ = bag.ReadProperty("labelwidth", int32_t(0)).toLong();
    unitWidth_ = bag.ReadProperty("unitwidth", int32_t(0)).toLong();
    unit_ = bag.ReadProperty("unittext", "Unit").toString();
    // Goes through the setter, so a saved kind out of range raises and aborts the rest of the
    // read.
    setControlType(bag.ReadProperty("controltype", int16_t(0)).toInteger());
    locked_ = bag.ReadProperty("locked", false).toBool();
    valueFormat_ = bag.ReadProperty("valueformat", "").toString();
    statusIconVisible_ = bag.ReadProperty("statusicon", true).toBool();
    upperCase_ = bag.ReadProperty("valueuppercase", false).toBool();
    valueForeColor_ = bag.ReadProperty("valueforecolor", static_cast<int32_t>(0x80000008)).toLong();
    masked_ = bag.ReadProperty("masked", false).toBool();
    // The font is read only when present; otherwise font_ keeps its current value.
    if (bag.contains("font")) font_ = parseFont(bag.ReadProperty("font").toString());
}

void ctlParameter::onWriteProperties(com::PropertyBag& bag) {
    bag.WriteProperty("parametertag", tag_, "");
    bag.WriteProperty("labeltext", label_, "");
    bag.WriteProperty("labelwidth", labelWidth_, int32_t(0));
    bag.WriteProperty("unitwidth", unitWidth_, int32_t(0));
    bag.WriteProperty("unittext", unit_, "Unit");
    bag.WriteProperty("controltype", controlType_, int16_t(0));
    bag.WriteProperty("locked", locked_, false);
    bag.WriteProperty("valueformat", valueFormat_, "");
    bag.WriteProperty("statusicon", statusIconVisible_, true);
    bag.WriteProperty("valueuppercase", upperCase_, false);
    bag.WriteProperty("valueforecolor", valueForeColor_, static_cast<int32_t>(0x80000008));
    bag.WriteProperty("masked", masked_, false);
    // The font is saved as name,size text, with the size converted by Variant, which is the form
    // parseFont reads back.
    std::string font = font_.name + "," + com::Variant(font_.size).toString();
    bag.WriteProperty("font", font, "MS Sans Serif,8.25");
}

}  // namespace PXKCTL01
