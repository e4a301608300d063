// Build-time tool: turns the picture description of DAVO2CFG into the two screen images
// davo-c.bld (colour) and davo-m.bld (monochrome) in the BSAVE form.
//   make_pictures DESCRIPTION OUTPUT_FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "config/picture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_pictures DESCRIPTION OUTPUT_FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_pictures: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    std::filesystem::create_directories(argv[2]);
    for (bool mono : {false, true}) {
      std::filesystem::path out = std::filesystem::path(argv[2]) / (mono ? "davo-m.bld" : "davo-c.bld");
      std::ofstream file(out, std::ios::binary | std::ios::trunc);
      file << config::picture_image(description, mono);
      file.close();
      if (!file) {
        std::cerr << "make_pictures: cannot write " << out << "\n";
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "make_pictures: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
