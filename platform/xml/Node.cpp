#include "platform/xml/Node.h"

namespace xml {
namespace {

// A name with its terminating zero, as the parser's calls take it; names are short, so the copy
// stays on the stack.
class Terminated {
  public:
    explicit Terminated(std::string_view text) {
        if (text.size() < sizeof buffer_) {
            text.copy(buffer_, text.size());
            buffer_[text.size()] = '\0';
        } else {
            long_.assign(text);
        }
    }
    Terminated(const Terminated&) = delete;
    Terminated& operator=(const Terminated&) = delete;
    const char* c_str() const { return long_.empty() ? buffer_ : long_.c_str(); }

  private:
    char buffer_[64];
    std::string long_;
};

}  // namespace

void setAttribute(Node node, std::string_view name, std::string_view value) {
    const Terminated n(name);
    pugi::xml_attribute a = node.attribute(n.c_str());
    if (!a) a = node.append_attribute(n.c_str());
    a.set_value(value.data(), value.size());
}

bool removeAttribute(Node node, std::string_view name) { return node.remove_attribute(std::string(name).c_str()); }

Node addElement(Node parent, std::string_view name) {
    // A document holds one root element.
    if (parent.type() == pugi::node_document) {
        for (Node c = parent.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) return Node();
    }
    return parent.append_child(Terminated(name).c_str());
}

Node addTextElement(Node parent, std::string_view name, std::string_view text) {
    Node e = addElement(parent, name);
    if (e && !text.empty()) e.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    return e;
}

std::string text(const Node& node) { return node.text().get(); }

}  // namespace xml
