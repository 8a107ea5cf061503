// TuFormDivisions: the divisions window "Поделения" over DIVISIONS (only the
// divisions the user keeps; those the intake created by itself are never
// shown). Town and region show as names through look-ups; their ellipsis
// buttons open the towns and regions windows to choose one.
#pragma once

#include "reference/udefaultdbform.h"

namespace nolt {

class TLookupList;
class TuFormNameList;

class TuFormDivisions : public TuDefaultDBForm {
    Q_OBJECT
public:
    explicit TuFormDivisions(TAppContext& context, QWidget* parent = nullptr);

    TLookupList* TownLookup() const { return m_towns; }
    TLookupList* RegionLookup() const { return m_regions; }

    // The ellipsis buttons of "Град" and "Регион": choose in the towns or
    // regions window; on OK the current division takes the chosen key and
    // is posted (it stays uncommitted until "Запис").
    void PickTown();
    void PickRegion();

protected:
    void OpenData() override;

private:
    void pick(TuFormNameList& window, const QString& keyField, TLookupList* lookup);

    TLookupList* m_towns;
    TLookupList* m_regions;
};

} // namespace nolt
