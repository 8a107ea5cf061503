/*
 * Maps action names to openers. Registering an empty opener removes the name, so Contains then
 * reports false, and Find returns an empty function for names that are absent.
 */
#include "app/windowopeners.h"

namespace nolt {

void TWindowOpeners::Register(const QString& actionName, WindowOpener opener)
{
    if (opener)
        m_openers.insert(actionName, std::move(opener));
    else
        m_openers.remove(actionName);
}

WindowOpener TWindowOpeners::Find(const QString& actionName) const
{
    return m_openers.value(actionName);
}

} // namespace nolt
