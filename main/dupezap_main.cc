// The dupezap program: the run over the host's real file and console
// services. Every call to the host goes through the platform.
#include <string>
#include <vector>

#include "main/host_program.h"

int main(int argc, char** argv) {
  return RunOnTheHost(std::vector<std::string>(argv + 1, argv + argc));
}
