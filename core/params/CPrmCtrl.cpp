#include "CPrmCtrl.h"

CPrmCtrl::CPrmCtrl(HalvarIMemAPI* owner) : m_owner(owner) {}

CPrmCtrl::~CPrmCtrl() = default;

void CPrmCtrl::setPort(TMIDIProxyInOut* port, unsigned int i)
{
    if (i < 2)
        m_ports[i] = port;
}

TMIDIProxyInOut* CPrmCtrl::port(unsigned int i) const
{
    if (m_suppressMIDI || i > 1)
        return nullptr;
    return m_ports[i];
}

const ASSIGN_RULE_DATA* CPrmCtrl::assignRule(int index) const
{
    if (!m_assignRules || index < 0 || index >= m_assignRuleCount)
        return nullptr;
    return &m_assignRules[index];
}

void CPrmCtrl::setAssignRules(const ASSIGN_RULE_DATA* rules, int count)
{
    m_assignRules = rules;
    m_assignRuleCount = rules ? count : 0;
}
