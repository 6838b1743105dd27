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

struct Path {
    Node start;
    std::vector<std::string> steps;
    bool valid = true;
};

Path splitPath(const Node& from, std::string_view path) {
    Path p{from, {}, true};
    if (path.starts_with('/')) {
        p.start = from.root();
        path.remove_prefix(1);
    }
    if (path.ends_with('/')) path.remove_suffix(1);
    if (path.empty()) return p;
    size_t pos = 0;
    while (true) {
        size_t slash = path.find('/', pos);
        std::string_view step = path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
        // "a//b" would mean any depth elsewhere; we do not guess.
        if (step.empty()) p.valid = false;
        p.steps.emplace_back(step);
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return p;
}

bool matches(const Node& n, const std::string& step) {
    return n.type() == pugi::node_element && (step == "*" || step == n.name());
}

// Depth first along the steps, which yields document order. Stops after the first match
// when first is set.
bool collect(const Node& at, const std::vector<std::string>& steps, size_t i, std::vector<Node>& out, bool first) {
    if (i == steps.size()) {
        out.push_back(at);
        return first;
    }
    for (Node c = at.first_child(); c; c = c.next_sibling())
        if (matches(c, steps[i]) && collect(c, steps, i + 1, out, first)) return true;
    return false;
}

std::vector<Node> select(const Node& from, std::string_view path, bool first) {
    std::vector<Node> out;
    Path p = splitPath(from, path);
    if (!p.valid || !p.start) return out;
    collect(p.start, p.steps, 0, out, first);
    return out;
}

}  // namespace

Node selectFirst(const Node& from, std::string_view path) {
    auto found = select(from, path, true);
    return found.empty() ? Node() : found.front();
}

std::vector<Node> selectAll(const Node& from, std::string_view path) { return select(from, path, false); }

std::optional<std::string> attribute(const Node& node, std::string_view name) {
    pugi::xml_attribute a = node.attribute(Terminated(name).c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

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
