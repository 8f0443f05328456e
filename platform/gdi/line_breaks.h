// Where a line of text may break inside a run of characters without blanks.
#pragma once

#include <string>
#include <vector>

namespace gdi {

// The pieces of a word (UTF-8, no blanks) between which a wrapped line may break: before and after each
// ideograph, kana, hangul syllable and full-width form, never before a closing mark (。，」...) nor after an
// opening one (「（...). A word of Latin letters is one piece.
std::vector<std::string> BreakablePieces(const std::string& word);

}  // namespace gdi
