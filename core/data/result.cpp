/*
 * Builds the clerk's message for an Error, leaving out the parts not known.
 */
#include "data/result.h"

namespace tarvelo {

std::string Error::message() const {
  std::string text;
  if (!file.empty()) {
    text += "Archivo " + file;
    if (line > 0) text += ", línea " + std::to_string(line);
    text += ": ";
  }
  text += reason;
  return text;
}

}  // namespace tarvelo
