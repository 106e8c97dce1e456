// The calculator's key operations. Every handler tests its guards first and, when it is
// refused, changes nothing and calls no window operation. Each result is formatted and
// parsed back, so that the accumulator holds exactly the number on display.
#include "calc_engine.h"

#include "display_codec.h"
#include "entry_limits.h"
#include "resource.h"
#include "units.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kesvo {

std::int32_t g_bFirstInit = 1;

namespace {

constexpr double kPercentFactor = 0.01; // multiplied, never divided by 100
// A square root strictly between these is shown as exactly 1.
constexpr double kSnapLow = 0.999999994;
constexpr double kSnapHigh = 1.000000015;

constexpr std::size_t kTapeTextWidth = 15; // shorter texts are filled to this width
constexpr int kTapeLastIndex = 100;        // the tape keeps indices 0 to 100

constexpr char kBlankOp = ' ';
constexpr char kEqualOp = '=';
constexpr char kPercentOp = '%';
constexpr char kSqrtOp = 's';

// A pending operator: its flag, its tape character, the evaluation and the percent
// formula. Searched in this order; the first set flag decides.
struct OperatorRow {
    std::int32_t CCalcEngine::*flag;
    char tapeChar;
    double (*apply)(double accum, double v);
    double (*percent)(double accum, double v);
};

constexpr std::array<OperatorRow, 4> kOperatorRows{{
    {&CCalcEngine::m_bOpAdd, '+', [](double a, double v) { return a + v; },
     [](double a, double v) {
         const double p = v * kPercentFactor;
         const double q = a * p;
         return a + q;
     }},
    {&CCalcEngine::m_bOpSub, '-', [](double a, double v) { return a - v; },
     [](double a, double v) {
         const double p = v * kPercentFactor;
         const double q = a * p;
         return a - q;
     }},
    {&CCalcEngine::m_bOpMul, '*', [](double a, double v) { return v * a; },
     [](double a, double v) { return (v * a) * kPercentFactor; }},
    {&CCalcEngine::m_bOpDiv, '/', [](double a, double v) { return a / v; },
     [](double a, double v) { return a / (v * kPercentFactor); }},
}};

const OperatorRow* FindPending(const CCalcEngine& calc) {
    for (const OperatorRow& op : kOperatorRows)
        if (calc.*op.flag) return &op;
    return nullptr;
}

static_assert(std::size(kUnitFlags) == units::kUnitCount);

bool IsLoneZero(const std::string& text) {
    return text == "0";
}

} // namespace

// ---- Start state and clear keys ----

void CCalcEngine::InitCalculatorState() {
    if (g_bFirstInit) {
        g_bFirstInit = 0;
        m_window.SetUnitButton(IDC_UNIT_PA, true);
    }
    // Every field to its start value: nothing pending, unit Pa, display "0".
    static_cast<CalcState&>(*this) = CalcState{};
    m_strDisplay.assign(1, '0'); // not = "0": GCC 12 warns falsely at -O3 (bug 105329)
    m_window.WriteDisplay(m_strDisplay);
    ShowMemory();
}

void CCalcEngine::OnClear() {
    ClearEntry();
}

void CCalcEngine::OnAllClear() {
    ClearEntry();
    m_dAccum = +0.0;
    ClearOperators();
}

void CCalcEngine::ShowMemory() {
    m_window.WriteMemoryDisplay(FormatNumber(m_dMemory));
}

void CCalcEngine::ClearEntry() {
    m_bError = 0;
    m_bPoint = 0;
    m_bExpMode = 0;
    m_bAwaitExpSign = 0;
    m_bAwaitExpDigit = 0;
    m_bNewEntry = 0;
    m_nMantDigits = 0;
    m_nExpDigits = 0;
    m_bOperandShown = 0;
    ResetDisplay();
}

// ---- Display text codec ----

std::string CCalcEngine::FormatNumber(double value) {
    bool error = false;
    std::string text = codec::Format(value, error);
    if (error) m_bError = 1;
    return text;
}

std::string CCalcEngine::TrimNumberText(std::string text) {
    bool error = false;
    std::string trimmed = codec::Trim(std::move(text), error);
    if (error) m_bError = 1;
    return trimmed;
}

double CCalcEngine::ParseNumber(std::string_view text) {
    return codec::Parse(text);
}

// ---- Number entry ----

void CCalcEngine::ResetDisplay() {
    m_strDisplay.assign(1, '0');
    m_window.WriteDisplay(m_strDisplay);
}

void CCalcEngine::EnterDigit(int digit) {
    if (m_bError || digit < 0 || digit > 9) return;
    if (m_bNewEntry) {
        m_bNewEntry = 0;
        ResetDisplay();
    } else if (m_bExpMode ? m_nExpDigits >= kMaxExponentDigits : m_nMantDigits >= kMaxMantissaDigits) {
        return;
    }
    const char c = static_cast<char>('0' + digit);
    m_strDisplay = m_window.ReadDisplay();
    if (IsLoneZero(m_strDisplay)) {
        m_nMantDigits = 1;
        m_nExpDigits = 0;
        m_strDisplay.assign(1, c);
    } else {
        ++(m_bExpMode ? m_nExpDigits : m_nMantDigits);
        m_strDisplay += c;
    }
    m_window.WriteDisplay(m_strDisplay);
    m_bAwaitExpSign = 0;
    m_bAwaitExpDigit = 0;
    m_bOperandShown = 0;
}

void CCalcEngine::OnDigit0() {
    // Typing 0 on a lone "0" does nothing at all, so a result of 0 stays a result.
    if (IsLoneZero(m_strDisplay)) return;
    EnterDigit(0);
}
void CCalcEngine::OnDigit1() {
    EnterDigit(1);
}
void CCalcEngine::OnDigit2() {
    EnterDigit(2);
}
void CCalcEngine::OnDigit3() {
    EnterDigit(3);
}
void CCalcEngine::OnDigit4() {
    EnterDigit(4);
}
void CCalcEngine::OnDigit5() {
    EnterDigit(5);
}
void CCalcEngine::OnDigit6() {
    EnterDigit(6);
}
void CCalcEngine::OnDigit7() {
    EnterDigit(7);
}
void CCalcEngine::OnDigit8() {
    EnterDigit(8);
}
void CCalcEngine::OnDigit9() {
    EnterDigit(9);
}

void CCalcEngine::OnPoint() {
    if (m_bPoint || m_bExpMode || m_bError) return;
    if (m_bNewEntry) {
        // A new number: it must not inherit the digit counts of the one before.
        m_bNewEntry = 0;
        m_nMantDigits = 0;
        m_nExpDigits = 0;
        ResetDisplay();
    }
    m_bPoint = 1;
    m_strDisplay = m_window.ReadDisplay();
    m_strDisplay += '.';
    m_window.WriteDisplay(m_strDisplay);
    m_bOperandShown = 0;
}

void CCalcEngine::OnExp() {
    if (m_bError || IsLoneZero(m_strDisplay) || m_bNewEntry || m_bExpMode) return;
    m_bExpMode = 1;
    m_bAwaitExpSign = 1;
    m_strDisplay = m_window.ReadDisplay();
    m_strDisplay += 'e';
    m_window.WriteDisplay(m_strDisplay);
}

void CCalcEngine::OnSign() {
    if (m_bError || IsLoneZero(m_strDisplay)) return;
    m_strDisplay = m_window.ReadDisplay();
    if (!m_strDisplay.empty() && m_strDisplay.front() == '-')
        m_strDisplay.erase(0, 1);
    else
        m_strDisplay.insert(0, 1, '-');
    if (m_bNewEntry) {
        // On a result the text is normalised and the signed value becomes an operand.
        m_strDisplay = TrimNumberText(m_strDisplay);
        m_bOperandShown = 1;
    }
    // A number being typed keeps every digit, zero and point the user typed.
    m_window.WriteDisplay(m_strDisplay);
}

// ---- Arithmetic ----

void CCalcEngine::OnAdd() {
    if (m_bError || m_bAwaitExpDigit) return;
    PressOperator(&CCalcEngine::m_bOpAdd, '+');
}

void CCalcEngine::OnSub() {
    if (m_bError || m_bAwaitExpDigit) return;
    PressOperator(&CCalcEngine::m_bOpSub, '-');
}

void CCalcEngine::OnMul() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    PressOperator(&CCalcEngine::m_bOpMul, '\0');
}

void CCalcEngine::OnDiv() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    PressOperator(&CCalcEngine::m_bOpDiv, '\0');
}

// An operator key past its guards. exponentSign is the sign that "+" or "-" types while an
// exponent sign is awaited, '\0' for the keys that never type one.
void CCalcEngine::PressOperator(std::int32_t CCalcEngine::*opFlag, char exponentSign) {
    const bool operandShown = m_bOperandShown;
    m_bOperandShown = 0;
    m_strDisplay = m_window.ReadDisplay();
    if (exponentSign != '\0' && m_bAwaitExpSign) {
        m_strDisplay += exponentSign;
        m_window.WriteDisplay(m_strDisplay);
        m_bAwaitExpSign = 0;
        m_bAwaitExpDigit = 1;
        return;
    }
    if (m_bNewEntry && FindPending(*this) && !operandShown) {
        // A used result on display: the key only replaces the pending operator.
        ClearOperators();
        this->*opFlag = 1;
        return;
    }
    ApplyPending(true);
    EndEntry();
    this->*opFlag = 1;
}

void CCalcEngine::OnEqual() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    m_bOperandShown = 0;
    m_strDisplay = m_window.ReadDisplay();
    ApplyPending(false);
    AddTapeLine(kEqualOp);
    EndEntry();
}

void CCalcEngine::ApplyPending(bool recordBare) {
    if (const OperatorRow* op = FindPending(*this)) {
        AddTapeLine(op->tapeChar);
        const double v = ParseNumber(m_strDisplay);
        m_dAccum = op->apply(m_dAccum, v);
    } else {
        if (recordBare) AddTapeLine(kBlankOp);
        m_dAccum = ParseNumber(m_strDisplay);
    }
    ClearOperators();
    ShowResult();
}

// Shows m_dAccum and reads it back from the text shown.
void CCalcEngine::ShowResult() {
    m_strDisplay = FormatNumber(m_dAccum);
    m_dAccum = ParseNumber(m_strDisplay);
    m_window.WriteDisplay(m_strDisplay);
}

char CCalcEngine::PendingOperator() const {
    const OperatorRow* op = FindPending(*this);
    return op ? op->tapeChar : '\0';
}

void CCalcEngine::EndEntry() {
    m_bNewEntry = 1;
    m_bExpMode = 0;
    m_bPoint = 0;
}

void CCalcEngine::ClearOperators() {
    for (const OperatorRow& op : kOperatorRows) this->*op.flag = 0;
}

// ---- Percent and square root ----

void CCalcEngine::OnPercent() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    m_bOperandShown = 0;
    m_strDisplay = m_window.ReadDisplay();
    const OperatorRow* op = FindPending(*this);
    if (op) AddTapeLine(op->tapeChar);
    const double v = ParseNumber(m_strDisplay);
    m_dAccum = op ? op->percent(m_dAccum, v) : v * kPercentFactor;
    ClearOperators();
    ShowResult();
    AddTapeLine(kPercentOp);
    EndEntry();
}

void CCalcEngine::OnSqrt() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    m_strDisplay = m_window.ReadDisplay();
    AddTapeLine(kBlankOp);
    const double v = ParseNumber(m_strDisplay);
    const double r = std::sqrt(v);
    if (r > kSnapLow && r < kSnapHigh)
        m_strDisplay = FormatNumber(1.0);
    else if (r == 0.0 || std::isnan(r))
        m_strDisplay = (v == 0.0 || std::isnan(v)) ? std::string("0") : TrimNumberText("#");
    else
        m_strDisplay = FormatNumber(r);
    m_window.WriteDisplay(m_strDisplay);
    AddTapeLine(kSqrtOp);
    EndEntry();
    m_bOperandShown = 1;
}

// ---- History tape ----

void CCalcEngine::AddTapeLine(char op) {
    std::string line = op == kBlankOp ? std::string(4, ' ') : std::string{'[', op, ']', ' '};
    if (m_strDisplay.size() < kTapeTextWidth) line.append(kTapeTextWidth - m_strDisplay.size(), ' ');
    line += m_strDisplay;
    int index = m_window.AppendTapeLine(line);
    if (index > kTapeLastIndex) {
        m_window.DropOldestTapeLine();
        index = kTapeLastIndex;
    }
    m_window.ShowTapeLine(index);
}

// ---- Memory register ----

void CCalcEngine::OnMemClear() {
    if (m_bError) return;
    m_dMemory = 0.0;
    ShowMemory();
}

void CCalcEngine::OnMemRecall() {
    if (m_bError) return;
    m_strDisplay = FormatNumber(m_dMemory);
    m_window.WriteDisplay(m_strDisplay);
    ShowMemory();
    // The recalled value ends the number being typed and is itself an operand.
    m_bNewEntry = 1;
    m_bPoint = 0;
    m_bExpMode = 0;
    m_bAwaitExpSign = 0;
    m_bAwaitExpDigit = 0;
    m_bOperandShown = 1;
}

void CCalcEngine::OnMemAdd() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    if (!m_bNewEntry) OnEqual();
    m_strDisplay = m_window.ReadDisplay();
    const double v = ParseNumber(m_strDisplay);
    m_dMemory = v + m_dMemory;
    ShowMemory();
}

void CCalcEngine::OnMemSub() {
    if (m_bError || m_bAwaitExpSign || m_bAwaitExpDigit) return;
    if (!m_bNewEntry) OnEqual();
    m_strDisplay = m_window.ReadDisplay();
    const double v = ParseNumber(m_strDisplay);
    m_dMemory = m_dMemory - v;
    ShowMemory();
}

// ---- Pressure units ----

void CCalcEngine::OnUnitPa() {
    ChangeUnit(units::kPa);
}
void CCalcEngine::OnUnitMbar() {
    ChangeUnit(units::kMbar);
}
void CCalcEngine::OnUnitTorr() {
    ChangeUnit(units::kTorr);
}
void CCalcEngine::OnUnitAtm() {
    ChangeUnit(units::kAtm);
}

units::Unit CCalcEngine::CurrentUnit() const {
    for (int u = 0; u < units::kUnitCount; ++u)
        if (this->*kUnitFlags[u]) return static_cast<units::Unit>(u);
    return units::kPa; // unreachable while exactly one unit flag is set
}

void CCalcEngine::ChangeUnit(int target) {
    if (this->*kUnitFlags[target]) return;
    for (int u = 0; u < units::kUnitCount; ++u) m_window.SetUnitButton(units::kUnitButtonIds[u], u == target);
    if (!m_bError && !m_bAwaitExpSign && !m_bAwaitExpDigit) {
        m_strDisplay = m_window.ReadDisplay();
        double v = ParseNumber(m_strDisplay);
        v = units::Convert(v, CurrentUnit(), static_cast<units::Unit>(target));
        m_strDisplay = FormatNumber(v);
        m_window.WriteDisplay(m_strDisplay);
        EndEntry();
        m_bOperandShown = 1;
    }
    for (int u = 0; u < units::kUnitCount; ++u) this->*kUnitFlags[u] = u == target;
}

} // namespace kesvo
