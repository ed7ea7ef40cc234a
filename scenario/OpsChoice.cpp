// The choice list: OP_CHOICE_CLEAR empties it, OP_CHOICE_ADD appends a
// choice (a text and a jump target), OP_CHOICE (the interpreter's) opens
// the menu over it (ChoiceMenu.cpp).
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

using namespace script;

// The clear is the resume point of a game saved while the menu is open:
// it runs again on loading and the adds after it rebuild the list.
uint8_t* CScenario::OpChoiceClear(uint8_t* ins)
{
    resumePoint = ins;
    for (int i = 0; i < SCN_CHOICE_MAX; ++i) {
        FreeCopy(choiceText[i]);
        choiceTarget[i] = 0;
        choiceLength[i] = 0;
    }
    choiceCount = 0;
    return Next(ins);
}

// The list holds three choices; a fourth before the next clear is left out.
uint8_t* CScenario::OpChoiceAdd(uint8_t* ins)
{
    if (choiceCount >= SCN_CHOICE_MAX) return Next(ins);
    const int i = choiceCount;
    const uint8_t length = StringLength(ins);
    FreeCopy(choiceText[i]);
    choiceTarget[i] = W1(ins);
    choiceText[i] = HeapCopy(StringBytes(ins), length);
    choiceLength[i] = length;
    choiceCount = static_cast<uint8_t>(i + 1);
    return Next(ins);
}
