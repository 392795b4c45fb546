#pragma once

#include "channels/rf_read.h"

// The RF site rules that decode a frame by position (rf_frames.h), each with its lines.
QString zuRule(const RfRead &r);
QString rule03(const RfRead &r);
QString miniRule(const RfRead &r);
QString rule0D(const RfRead &r);
QString seongnamRule(const RfRead &r);
QString jeonjuRule(const RfRead &r);
QString seoulRule(const RfRead &r);
QString kdRule(const RfRead &r);
