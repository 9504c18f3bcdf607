/*
 * Holds the single tutorial list, made on the first call to Instance.
 */
#include "shell/TutorialArray.h"

CTutorialArray& CTutorialArray::Instance() {
    static CTutorialArray s_List("Tutorial", "Resources");
    return s_List;
}
