/*
** The words of a PDF read back with pdftotext -bbox.
*/
#include "platform/testing/pdf_words.h"

#include "platform/testing/other_programs.h"
#include "platform/kernel/number_text.h"

#include <cmath>
#include <cstring>
#include <regex>
#include <utility>

namespace {
std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
  for (const auto& [from, to] : entities)
    for (size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, std::strlen(from), to);
  return text;
}
}  // namespace

// Replaces the four entities pdftotext writes in word text, taking each entity in turn and
// searching again from the start after every replacement until none is left.
std::vector<PdfWord> PdfWords(const std::string& pdf) {
  std::vector<PdfWord> words;
  const std::string html = ProgramOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    auto number = [&](int i) { return LeadingNumberOf(m[i].str().c_str()); };
    words.push_back({Unescape(m[5]), number(1), number(2), number(3), number(4)});
  }
  return words;
}

// The text is split at spaces and empty runs are skipped, so "a  b" becomes "a" and "b". A match
// is a run of consecutive words whose first word's corner lies within 2 of (x, y) and where every
// word is on that word's line (yMin within 1). For example, "Total 12" at (50, 100) matches
// "Total" at (50.5, 100.3) followed by "12" at yMin 100.4.
bool PdfTextAt(const std::vector<PdfWord>& words, const std::string& text, double x, double y) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= text.size();) {
    size_t space = text.find(' ', start);
    if (space == std::string::npos) space = text.size();
    if (space > start) parts.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  for (size_t i = 0; i + parts.size() <= words.size(); ++i) {
    if (std::fabs(words[i].xMin - x) > 2.0 || std::fabs(words[i].yMin - y) > 2.0) continue;
    bool all = true;
    for (size_t k = 0; k < parts.size() && all; ++k)
      all = words[i + k].text == parts[k] && std::fabs(words[i + k].yMin - words[i].yMin) < 1.0;
    if (all) return true;
  }
  return false;
}
