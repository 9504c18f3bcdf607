#pragma once
// Process-wide hooks through which an object's file is found when it has to be
// saved: any part of the system may register a function that knows the files
// of some objects. Functions are asked in registration order.

class CJString;
class CObject;

typedef bool (*CObjectPathNameFunc)(const CObject* object, CJString* path);

void        RegisterObjectPathNameFunc(CObjectPathNameFunc function);
bool        GetObjectPathName(const CObject* object, CJString* path);   // false when no function knows it
