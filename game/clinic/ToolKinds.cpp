/*
 * Holds the table that links each tool kind to its tray picture and treatments, and builds a
 * treatment from its name. createTreatment searches the table that toolKinds owns, so an entry
 * added there makes a new name known.
 */
#include "game/clinic/ToolKinds.h"

#include "engine/core/Log.h"
#include "game/clinic/PBase.h"
#include "game/clinic/treatments/P001.h"
#include "game/clinic/treatments/P002.h"
#include "game/clinic/treatments/P003.h"
#include "game/clinic/treatments/P004.h"
#include "game/clinic/treatments/P005.h"
#include "game/clinic/treatments/P006.h"
#include "game/clinic/treatments/P007.h"
#include "game/clinic/treatments/P008.h"
#include "game/clinic/treatments/P009.h"
#include "game/clinic/treatments/P010.h"
#include "game/clinic/treatments/P011.h"
#include "game/clinic/treatments/P012.h"
#include "game/clinic/treatments/P013.h"

namespace {
// T::create answers a T*, and a pointer to it doesn't convert to a pointer to a function answering
// PBase*; this wrapper does the upcast.
template <typename T>
PBase* make() {
  return T::create();
}
}  // namespace

const std::vector<ToolKind>& toolKinds() {
  // The order matters: the index is the kind, so kinds[2] has tool number 3.
  static const std::vector<ToolKind> kinds = {
      {1, "game/common/glove.png",
       {{"P001", &make<P001>}, {"P002", &make<P002>}, {"P003", &make<P003>}, {"P004", &make<P004>},
        {"P005", &make<P005>}}},
      {2, "game/common/lens.png",
       {{"P006", &make<P006>}, {"P007", &make<P007>}, {"P008", &make<P008>}, {"P009", &make<P009>}}},
      {3, "game/common/electrocicon.png", {{"P010", &make<P010>}}},
      {4, "game/common/thermometer_2.png", {{"P011", &make<P011>}}},
      {5, "game/common/xrayicon.png", {{"P012", &make<P012>}, {"P013", &make<P013>}}},
  };
  return kinds;
}

PBase* createTreatment(const std::string& name) {
  // Names are compared as text, and the first match wins.
  for (const ToolKind& kind : toolKinds())
    for (const TreatmentEntry& entry : kind.treatments)
      if (name == entry.name) {
        PBase* treatment = entry.create();
        if (treatment) treatment->setTreatmentName(entry.name);
        return treatment;
      }
  QZ_LOGW("QXUtils", "%s: %s %s", "createTreatment", "no treatment named", name.c_str());
  return nullptr;
}
