/*
 * Strips the folder before cutting at the first dot, so "a.b/pass.1.wav" gives "pass.bmp", not
 * "a.bmp".
 */
#include "picture/bitmap_name.h"

namespace tolma::picture {

std::string ProposedBitmapName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  base = base.substr(0, base.find('.'));
  if (base.size() < 50) base += ".bmp";
  return base;
}

}  // namespace tolma::picture
