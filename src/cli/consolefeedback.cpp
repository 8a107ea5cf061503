/*
 * Questions are printed on one line together with the fixed answer, which is then returned.
 * Warnings and errors go to standard error with their line breaks turned into LF. Information and
 * info lines go to standard output unchanged.
 */
#include "cli/consolefeedback.h"

#include "cli/clioutput.h"

namespace nolt {

namespace {

// Dialog texts break lines with "\n\r" or "\r\n"; one line each on the console.
QString OneLine(const QString& text)
{
    // "a\n\rb" and "a\r\nb" both become "a b"; a lone "\n" stays as it is.
    return QString(text).replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// Messages keep their own line breaks, without the carriage returns.
QString Lines(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace

bool TConsoleFeedback::Confirm(const QString& question)
{
    cliOut(OneLine(question) + (m_answer ? QStringLiteral(" -> OK") : QStringLiteral(" -> Cancel")));
    return m_answer;
}

TRunFeedback::TAnswer TConsoleFeedback::Ask(const QString& question, bool withCancel)
{
    // With m_answer false, Ask gives Cancel when cancel is offered and No otherwise; with it true,
    // every question gets Yes.
    const TAnswer answer = m_answer ? TAnswer::Yes : (withCancel ? TAnswer::Cancel : TAnswer::No);
    cliOut(OneLine(question) + (answer == TAnswer::Yes  ? QStringLiteral(" -> Да")
                                : answer == TAnswer::No ? QStringLiteral(" -> Не")
                                                        : QStringLiteral(" -> Отказ")));
    return answer;
}

void TConsoleFeedback::Warning(const QString& text)
{
    cliErr(Lines(text));
}

void TConsoleFeedback::Error(const QString& text)
{
    cliErr(Lines(text));
}

void TConsoleFeedback::Information(const QString& text)
{
    cliOut(text);
}

void TConsoleFeedback::InfoLine(const QString& line)
{
    cliOut(line);
}

} // namespace nolt
