// UTF-8 output of the command-line tool.
#include "cli/clioutput.h"

#include <cstdio>

namespace nolt {

namespace {

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void cliOut(const QString &text)
{
    writeLine(stdout, text);
}

void cliErr(const QString &text)
{
    writeLine(stderr, text);
}

} // namespace nolt
