// FirstMatch and MatchesExpression: the regular-expression helpers of the
// intake. Matching ignores letter case, quantifiers are greedy, and the
// Cyrillic ranges а-я and А-Я include ё and Ё; "." does not match line
// breaks, ^ and $ anchor at the whole text, blanks in the pattern count.
#pragma once

#include <QString>

namespace nolt {

// The whole first match of expression in text, or the empty text. A
// malformed expression raises TIntakeError with the engine's description.
QString FirstMatch(const QString& text, const QString& expression);

// Whether expression matches anywhere in text (same options and errors).
bool MatchesExpression(const QString& text, const QString& expression);

} // namespace nolt
