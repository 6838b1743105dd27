#pragma once
// The cyclic process data as FDT channels: per function block a 5-byte input (value and
// status), per totalizer up to two output bytes (set and mode commands). The list is made once
// at the end of the model creation; the slave parameter set later switches channels on and off
// and moves their bit offsets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {
struct IProfibusChannelParameter;
}

namespace QDV730DTM {

enum ChannelDirection : int32_t {
    cdInput = 0,
    cdOutput = 1,
};

struct CyclicChannelRow {
    const char* name;
    ChannelDirection direction;
    int16_t slot;  // DP-V1 slot and index of the block parameter the channel carries
    int16_t index;
    int16_t bitLength;
    int16_t bitOffset;  // before the slave parameter set is applied
    int32_t valueFlag;  // 1 for the four-byte values
};

// The channels in creation order; the position (from 1) is the channel's number.
inline constexpr std::array<CyclicChannelRow, 20> CyclicChannelLayout{{
    {"AI1", cdInput, 1, 26, 32, 0, 1},         {"AI1_ST", cdInput, 1, 26, 8, 32, 0},
    {"AI2", cdInput, 2, 26, 32, 40, 1},        {"AI2_ST", cdInput, 2, 26, 8, 72, 0},
    {"AI3", cdInput, 3, 26, 32, 80, 1},        {"AI3_ST", cdInput, 3, 26, 8, 112, 0},
    {"TOT4", cdInput, 4, 26, 32, 120, 1},      {"TOT4_ST", cdInput, 4, 26, 8, 152, 0},
    {"AI5", cdInput, 5, 26, 32, 160, 1},       {"AI5_ST", cdInput, 5, 26, 8, 192, 0},
    {"AI6", cdInput, 6, 26, 32, 200, 1},       {"AI6_ST", cdInput, 6, 26, 8, 232, 0},
    {"AI7", cdInput, 7, 26, 32, 240, 1},       {"AI7_ST", cdInput, 7, 26, 8, 272, 0},
    {"TOT8", cdInput, 8, 26, 32, 280, 1},      {"TOT8_ST", cdInput, 8, 26, 8, 312, 0},
    {"TOT4_SETTOT", cdOutput, 4, 29, 8, 0, 0}, {"TOT4_MODETOT", cdOutput, 4, 30, 8, 0, 0},
    {"TOT8_SETTOT", cdOutput, 8, 29, 8, 0, 0}, {"TOT8_MODETOT", cdOutput, 8, 30, 8, 0, 0},
}};

// The parameter record of a channel of the DTM's channel class; nullptr for another object.
std::shared_ptr<PXKRT02::IProfibusChannelParameter> ChannelParameter(
    const std::shared_ptr<PXKRT02::IPrivateChannel>& channel);

// Adds the twenty channels of CyclicChannelLayout to the context's channel collection.
void CreateCyclicChannels(const PXKRT02::IDTMContextPtr& context);

void AddInputChannel(const PXKRT02::IDTMContextPtr& context, const std::string& name, int16_t field17, int16_t slot,
                     int16_t index, int16_t bitOffset, int16_t bitLength, int32_t valueFlag);
void AddOutputChannel(const PXKRT02::IDTMContextPtr& context, const std::string& name, int16_t field17, int16_t slot,
                      int16_t index, int16_t bitOffset, int16_t bitLength, int32_t valueFlag);

}  // namespace QDV730DTM
