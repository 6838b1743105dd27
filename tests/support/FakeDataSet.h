#pragma once
// A stand-in data set for the parameter controls: elements by path with a value, a label and
// the write-protection flag, and a link that binds a field to one of them the way the page
// framework's link does (tag with "%d", show, lock, commit on EndEdit or Click, validate).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/IPrivateParamLink.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ImageList.h"
#include "tests/support/FakeDataElement.h"

namespace fake {

// An element with the label its field shows and a count of the commits that reached it.
struct Element : testsupport::FakeDataElement {
    std::string label;
    int commits = 0;
};

using ElementPtr = std::shared_ptr<Element>;

struct DataSet {
    std::map<std::string, ElementPtr> elements;
    std::vector<std::string> log;  // what the links did, in order

    ElementPtr add(const std::string& path, const std::string& label, com::Variant value, int32_t flags = 0) {
        auto e = std::make_shared<Element>();
        e->name = path;
        e->label = label;
        e->value = std::move(value);
        e->flags = flags;
        elements[path] = e;
        return e;
    }
};

class Link : public PXKCTL01::IPrivateParamLink {
  public:
    Link(DataSet& data, int32_t index) : data_(data), index_(index) {}

    PXKCTL01::IPrivateParamLinkPtr GetNewParamLink() override { return std::make_shared<Link>(data_, index_); }
    PXKRT02::IPrivateDataElementPtr DataElement() override { return element_; }
    std::shared_ptr<PXKCTL01::ctlParameter> ParameterCtl() override { return field_; }

    void InitLink(const PXKRT02::IDTMContextPtr&, const std::shared_ptr<PXKCTL01::ctlParameter>& field,
                  const std::shared_ptr<ui::ImageList>& images, const std::string& invokeId) override {
        std::string tag = field->parameterTag();
        for (size_t p; (p = tag.find("%d")) != std::string::npos;) tag.replace(p, 2, std::to_string(index_));
        auto it = data_.elements.find(tag);
        if (it == data_.elements.end()) return;  // unbound
        element_ = it->second;
        field_ = field;
        images_ = images;
        token_ = field->ObjectEvent.connect([this](const std::string& name, std::vector<com::Variant>& params) {
            data_.log.push_back(field_->displayName() + " " + name);
            if (name == "StartEdit") editing_ = true;
            if (name == "EndEdit") {
                editing_ = false;
                if (params.at(0).toBool()) commit();
            }
            if (name == "Click") commit();
        });
        data_.log.push_back("bind " + tag + " for " + invokeId);
    }
    void TerminateLink() override {
        if (field_) field_->ObjectEvent.disconnect(token_);
        data_.log.push_back("end " + (element_ ? element_->name : std::string("?")));
        element_.reset();
        field_.reset();
    }
    void InitLanguageDependent(int32_t languageId) override {
        field_->setLabelText(element_->label + (languageId == 1031 ? " (de)" : ""));
    }
    void UpdateParameter() override {
        field_->setValue(element_->value);
        field_->setLocked((element_->flags & 1) != 0);
        field_->setStatusIcon(images_->item(element_->flags & 1 ? "Locked" : "Initial"));
        data_.log.push_back("show " + element_->name);
    }
    void ValidateParameter() override {
        if (editing_) commit();
    }

  private:
    void commit() {
        if (!com::equals(field_->Value(), element_->value)) {
            element_->value = field_->Value();
            ++element_->commits;
        }
    }

    DataSet& data_;
    int32_t index_;
    ElementPtr element_;
    std::shared_ptr<PXKCTL01::ctlParameter> field_;
    std::shared_ptr<ui::ImageList> images_;
    com::Event<const std::string&, std::vector<com::Variant>&>::Token token_ = 0;
    bool editing_ = false;
};

}  // namespace fake
