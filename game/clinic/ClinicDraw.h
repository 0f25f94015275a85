#pragma once
#include <string>
#include <vector>

// A journey or a test may fix the treatments of the next clinic visit, one per tray slot in order
// ("P010", "P011" …); slots it leaves open are drawn as usual. The clinic takes the list once.
void fixNextClinicDraw(std::vector<std::string> treatments);
std::vector<std::string> takeFixedClinicDraw();
