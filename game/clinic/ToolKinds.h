#pragma once
#include <string>
#include <vector>

class PBase;

// A treatment the clinic can open: its class name and its factory (an autoreleased object).
struct TreatmentEntry {
  const char* name;
  PBase* (*create)();
};

// One kind of examination tool: the tool number (kind + 1), the picture it shows in the tray
// and the treatments it opens, one drawn with equal chance. A kind whose treatments have not
// landed yet lists none and is never drawn.
struct ToolKind {
  int toolNo;
  const char* trayPicture;
  std::vector<TreatmentEntry> treatments;
  bool landed() const { return !treatments.empty(); }
};

// Every tool kind, indexed by kind (0–4).
const std::vector<ToolKind>& toolKinds();
// The treatment of that name, or null (with a log line) when no kind lists it.
PBase* createTreatment(const std::string& name);
