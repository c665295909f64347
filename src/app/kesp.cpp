// Sovrell: how much stamina a character needs for each swing delay of a
// ranged weapon.
#include "Application.h"

int main(int argc, char* argv[]) {
    return RunSovrell(argc, argv);
}
