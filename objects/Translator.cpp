#include "objects/Translator.h"

CTranslator::CTranslator() : m_pNextTranslator(nullptr) {
    AddTranslatorToList(this);
}

CTranslator** CTranslator::GetppFirstTranslator() {
    // Constant-initialised, so translators in any file find the list ready.
    static CTranslator* s_pFirstTranslator = nullptr;
    return &s_pFirstTranslator;
}

void CTranslator::AddTranslatorToList(CTranslator* translator) {
    CTranslator** head = GetppFirstTranslator();
    translator->m_pNextTranslator = *head;
    *head = translator;
}
