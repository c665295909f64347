// Which input method module Qt is asked for, where the program carries a fixed
// set of them: built with a static Qt, it has only the modules linked into it
// (the Linux release: the compose keys and IBus), and a QT_IM_MODULE that
// names another one becomes IBus's (InputMethodInstead). With a shared Qt,
// every module installed beside it can be loaded, and the choice stays Qt's.
#pragma once

#include <string>
#include <vector>

// The keys of the input method modules linked into the program.
std::vector<std::string> LinkedInputMethods();

// Sets QT_IM_MODULE as above; called before the application is made, which
// reads it.
void AskForLinkedInputMethod();
