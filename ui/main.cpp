// Kesvo, the desk calculator for pressures, on the Linux desktop.
#include "calc_app.h"

int main(int argc, char** argv) {
    return kesvo::theApp.Run(argc, argv);
}
