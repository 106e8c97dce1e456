/*
 * Supplies the spoken name and explanation of each calculator control from one constant table
 * keyed by control id. Callers get the whole table as a read-only view and match rows to their
 * controls by id, so the code here needs no window and keeps no changing state. The button rows
 * cover the same ids as the command table, plus IDOK, which that table leaves out; the two menu
 * commands have no row. Nothing ties the two tables together at compile time, so a new button
 * needs a row in both.
 */
#include "control_descriptions.h"

#include "resource.h"

namespace kesvo {
namespace {

// The read-out names are also what the end-to-end tests look the controls up by. A
// button's name says what its full-width or symbolic caption stands for.
constexpr ControlDescription kDescriptions[] = {
    {IDC_DISPLAY, "display", "the number being typed or the result, in the chosen unit"},
    {IDC_MEMORY_DISPLAY, "memory", "the value held in the memory register"},
    {IDC_TAPE, "tape", "the calculation history, newest line last"},
    {IDC_DIGIT_0, "0", "types the digit 0"},
    {IDC_DIGIT_1, "1", "types the digit 1"},
    {IDC_DIGIT_2, "2", "types the digit 2"},
    {IDC_DIGIT_3, "3", "types the digit 3"},
    {IDC_DIGIT_4, "4", "types the digit 4"},
    {IDC_DIGIT_5, "5", "types the digit 5"},
    {IDC_DIGIT_6, "6", "types the digit 6"},
    {IDC_DIGIT_7, "7", "types the digit 7"},
    {IDC_DIGIT_8, "8", "types the digit 8"},
    {IDC_DIGIT_9, "9", "types the digit 9"},
    {IDC_POINT, "point", "types the decimal point"},
    {IDC_EXP, "exponent", "starts the power of ten of the number being typed"},
    {IDC_SIGN, "change sign", "changes the sign of the number on display"},
    {IDC_ALL_CLEAR, "all clear", "clears the number, the pending operation and an error"},
    {IDC_CLEAR, "clear", "clears the number being typed and an error; the pending operation stays"},
    {IDC_ADD, "plus", "adds the next number"},
    {IDC_SUB, "minus", "subtracts the next number"},
    {IDC_MUL, "times", "multiplies by the next number"},
    {IDC_DIV, "divided by", "divides by the next number"},
    {IDC_EQUAL, "equals", "calculates the result"},
    {IDC_PERCENT, "percent", "completes the pending operation with the number taken as a percentage"},
    {IDC_SQRT, "square root", "takes the square root of the number on display"},
    {IDC_MEM_CLEAR, "memory clear", "sets the memory register to 0"},
    {IDC_MEM_RECALL, "memory recall", "shows the value of the memory register"},
    {IDC_MEM_SUB, "memory minus", "subtracts the number on display from the memory register"},
    {IDC_MEM_ADD, "memory plus", "adds the number on display to the memory register"},
    {IDC_UNIT_PA, "Pa, pascal", "shows the value in pascals"},
    {IDC_UNIT_MBAR, "mbar, millibar", "shows the value in millibars"},
    {IDC_UNIT_TORR, "Torr, torr", "shows the value in torrs"},
    {IDC_UNIT_ATM, "atm, standard atmosphere", "shows the value in standard atmospheres"},
    {IDOK, "OFF", "ends Kesvo"},
};

} // namespace

// The view owns nothing: rows and strings have static storage, so it and the pointers in it stay
// valid for the whole run and must not be freed.
std::span<const ControlDescription> ControlDescriptions() {
    // The array converts to a span that takes its length from the array type, here 34 rows, so an
    // added row is included without a count to update.
    return kDescriptions;
}

} // namespace kesvo
