#pragma once

#include "run/GameSaveData.h"

#include <string>

namespace velmora {

/// The save file's text of `data` with `pile` as its pile string (`granularPileBase64`): the compact JSON that
/// `GameSaveData::ToJson` gives for the record with that string set. The pile string is most of the file and Base64
/// holds no character that JSON escapes, so it goes into the text as it stands instead of through the JSON writer;
/// any other string goes through the writer.
std::string SaveRecordText(const GameSaveData& data, const std::string& pile);

} // namespace velmora
