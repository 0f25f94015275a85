/*
 * Builds the list of sound files for each activity and hands it to QXUtils for loading. Each set
 * has a function that assembles its list from numbered runs and single names, and effectSetFiles
 * picks the function for a set. preloadEffectSet then registers the files one by one in list
 * order.
 */
#include "game/app/EffectSets.h"

#include <algorithm>
#include <cstdio>

#include "game/framework/QXUtils.h"

namespace {

using Files = std::vector<std::string>;

// Appends the files `pattern` names for first..last ("sound/P002_%d.mp3" and the like).
void numbered(Files& files, const char* pattern, int first, int last) {
  // Room for 63 characters and the terminator. snprintf cuts a longer name short without an error,
  // so patterns must stay brief, and each needs exactly one integer conversion because `i` is the
  // only argument passed.
  char file[64];
  for (int i = first; i <= last; ++i) {
    std::snprintf(file, sizeof file, pattern, i);
    files.push_back(file);
  }
}

void named(Files& files, std::initializer_list<const char*> names) {
  files.insert(files.end(), names.begin(), names.end());
}

Files rescueFiles() {
  Files files;
  numbered(files, "sound/P002_%d.mp3", 1, 11);
  // The first three save groups pad to two digits (sfx_save1_01), the later ones do not
  // (sfx_save4_1). The format has to match the file names exactly.
  numbered(files, "sound/sfx_save1_%02d.mp3", 1, 6);
  numbered(files, "sound/sfx_save2_%02d.mp3", 1, 8);
  numbered(files, "sound/sfx_save3_%02d.mp3", 1, 5);
  numbered(files, "sound/sfx_save4_%d.mp3", 1, 4);
  // The fifth save group is spelled out because its numbers have gaps: 3 and 6 are not in it.
  named(files, {"sound/sfx_bathroom_3.mp3", "sound/sfx_dog_2.mp3", "sound/sfx_save5_1.mp3", "sound/sfx_save5_2.mp3",
                "sound/sfx_save5_4.mp3", "sound/sfx_save5_5.mp3", "sound/sfx_save5_7.mp3", "sound/sfx_save5_8.mp3"});
  numbered(files, "sound/sfx_save6_%d.mp3", 1, 4);
  return files;
}

Files homeFiles() {
  Files files{"sound/sfx_room.mp3"};
  numbered(files, "sound/sfx_bathroom_%d.mp3", 1, 6);
  numbered(files, "sound/sfx_dining_%d.mp3", 1, 3);
  numbered(files, "sound/sfx_livingroom_%d.mp3", 1, 7);
  numbered(files, "sound/sfx_camera_%d.mp3", 1, 2);
  numbered(files, "sound/sfx_bedroom_%d.mp3", 1, 2);
  numbered(files, "sound/sfx_study_%d.mp3", 1, 3);
  named(files, {"sound/musicbox.mp3", "sound/guitar.mp3", "sound/radio.mp3"});
  numbered(files, "sound/P003_%d.mp3", 1, 4);
  numbered(files, "sound/P004_%d.mp3", 1, 2);
  numbered(files, "sound/P005_%d.mp3", 1, 2);
  numbered(files, "sound/P006_%d.mp3", 1, 4);
  numbered(files, "sound/P007_%d.mp3", 1, 4);
  numbered(files, "sound/P008_%d.mp3", 1, 4);
  return files;
}

// After a treatment the study's third sound is not needed.
Files homeAfterCureFiles() {
  Files files = homeFiles();
  // Erasing the end iterator is undefined behaviour, so this relies on homeFiles listing study
  // sounds 1 to 3. If that range shrinks, this line must change with it.
  files.erase(std::find(files.begin(), files.end(), "sound/sfx_study_3.mp3"));
  return files;
}

Files clinicFiles() {
  Files files;
  numbered(files, "sound/P009_%d.mp3", 1, 6);
  named(files, {"sound/P010_1.mp3", "sound/sfx_toolfinish.mp3"});
  numbered(files, "sound/sfx_glove_%d.mp3", 1, 7);
  // Names with a second number, such as 4_1 and 1_1, do not fit a numbered run, so they are
  // written out in their place in the order.
  named(files,
        {"sound/sfx_magnifying_1.mp3", "sound/sfx_magnifying_2.mp3", "sound/sfx_magnifying_3.mp3",
         "sound/sfx_magnifying_4.mp3", "sound/sfx_magnifying_4_1.mp3", "sound/sfx_magnifying_5.mp3",
         "sound/sfx_magnifying_6.mp3", "sound/sfx_electrocardiogram_1.mp3", "sound/sfx_electrocardiogram_1_1.mp3"});
  // Starts at 2 because number 1 and its variant are already in the list above.
  numbered(files, "sound/sfx_electrocardiogram_%d.mp3", 2, 5);
  numbered(files, "sound/sfx_thermometer_%d.mp3", 1, 5);
  numbered(files, "sound/sfx_X-ray_%d.mp3", 1, 4);
  // Also part of the rescue set; registering skips it if that set was loaded earlier.
  named(files, {"sound/sfx_save5_8.mp3"});
  return files;
}

}  // namespace

std::vector<std::string> effectSetFiles(EffectSet set) {
  switch (set) {
    case EffectSet::Rescue:
      return rescueFiles();
    case EffectSet::Home:
      return homeFiles();
    case EffectSet::HomeAfterCure:
      return homeAfterCureFiles();
    case EffectSet::Clinic:
      return clinicFiles();
    // None yields an empty list, so preloading it does nothing. With no default label, a compiler
    // can warn when a new set lacks its case.
    case EffectSet::None:
      break;
  }
  return {};
}

void preloadEffectSet(EffectSet set) {
  for (const std::string& file : effectSetFiles(set)) QXUtils::addEffectOnce(file);
}
