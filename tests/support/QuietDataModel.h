#pragma once
// A data model that does nothing: empty identity texts, no elements, changes ignored, and no
// transaction built or read. Test models derive from it and override what they watch. Free of
// GoogleTest, so the fuzz programs take it too.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/IPrivateDataModel.h"

namespace testsupport {

struct QuietDataModel : PXKRT02::IPrivateDataModel {
    std::string DTMName() const override { return {}; }
    std::string DTMVendor() const override { return {}; }
    std::string DTMVersion() const override { return {}; }
    com::Date DTMDate() const override { return {}; }
    std::string DTMDescriptor() const override { return {}; }
    void CreateModel(const PXKRT02::IDTMContextPtr&) override {}
    void SetLanguage(const PXKRT02::IDTMContextPtr&, int32_t) override {}
    void DataChanged(const PXKRT02::IPrivateDataElementPtr&, const PXKRT02::IDTMContextPtr&) override {}
    void DataSetChanged(const PXKRT02::IDTMContextPtr&) override {}
    PXKRT02::RequestBuilt BuildTransactionRequest(const PXKRT02::IDTMContextPtr&,
                                                  const std::shared_ptr<PXKRT02::ITransaction>&, bool,
                                                  const PXKRT02::IPrivateDataElementPtr&) override {
        return {};
    }
    PXKRT02::AnswerTaken ReadTransactionResponse(const PXKRT02::IDTMContextPtr&,
                                                 const std::shared_ptr<PXKRT02::ITransaction>&, bool,
                                                 const PXKRT02::IPrivateDataElementPtr&,
                                                 const PXKRT02::IDataExchangeRequest*) override {
        return {};
    }
};

}  // namespace testsupport
