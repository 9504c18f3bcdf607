#pragma once
// Display formulas: how the editor shows a numeric property's stored value and
// turns a shown value back into a stored one (radians shown in degrees, a
// 0-based index shown 1-based). Files and streams always carry the stored value.
// Formulas are shared by any number of properties and never change.

#include "foundation/TableMath.h"

template <class T>
class CFormula {
public:
    constexpr               CFormula() {}
    virtual                 ~CFormula() {}
    virtual T               Calculate(T stored) const = 0;          // the value to show
    virtual T               ReverseCalculate(T shown) const = 0;    // the value to store
};

template <class T>
class CNullFormula : public CFormula<T> {
public:
    constexpr               CNullFormula() {}
    T                       Calculate(T x) const override           { return x; }
    T                       ReverseCalculate(T x) const override    { return x; }
};

template <class T>
class CMultipleFormula : public CFormula<T> {
public:
    explicit constexpr      CMultipleFormula(T factor) : m_Factor(factor) {}
    T                       Calculate(T x) const override           { return x * m_Factor; }
    T                       ReverseCalculate(T x) const override    { return x / m_Factor; }

private:
    T                       m_Factor;
};

template <class T>
class CAddFormula : public CFormula<T> {
public:
    explicit constexpr      CAddFormula(T addend) : m_Addend(addend) {}
    T                       Calculate(T x) const override           { return T(x + m_Addend); }     // unsigned: wraps
    T                       ReverseCalculate(T x) const override    { return T(x - m_Addend); }

private:
    T                       m_Addend;
};

template <class T>
class CReciprocalFormula : public CFormula<T> {
public:
    constexpr               CReciprocalFormula() {}
    T                       Calculate(T x) const override           { return T(1) / x; }    // 0 gives infinity
    T                       ReverseCalculate(T x) const override    { return T(1) / x; }
};

template <class T>
class CSquareFormula : public CFormula<T> {
public:
    constexpr               CSquareFormula() {}
    T                       Calculate(T x) const override           { return x * x; }
    T                       ReverseCalculate(T x) const override    { return MMSqrt(x); }   // the table root
};

template <class T>
class CSquareRootFormula : public CFormula<T> {
public:
    constexpr               CSquareRootFormula() {}
    T                       Calculate(T x) const override           { return MMSqrt(x); }
    T                       ReverseCalculate(T x) const override    { return x * x; }
};

// The identity formula every numeric property starts with, one per value type.
template <class T>
CFormula<T>* NullDisplayFormula() {
    static CNullFormula<T> s_Formula;
    return &s_Formula;
}

extern CMultipleFormula<float>      RadToDegFormula;            // 180 / pi in single precision
extern CMultipleFormula<float>      WholesToPercentageFormula;  // × 100
extern CMultipleFormula<float>      SecondsToTicksFormula;      // × 1000
extern CAddFormula<unsigned int>    Add1Formula;                // 0-based indexes shown 1-based
extern CReciprocalFormula<float>    ReciprocalFormula;
extern CSquareFormula<float>        SquareFormula;
extern CSquareRootFormula<float>    SquareRootFormula;
