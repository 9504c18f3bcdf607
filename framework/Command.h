#pragma once
// A command packages one action so that whoever holds it (the game loop's
// scheduled commands, the timed queue, a button, a menu item) can run it later
// without knowing what it does. The holder owns it and deletes it. Commands
// come from the pooled allocator.
//
// The game loop is the lowest user of commands, so the base lives here; the
// window toolkit's family of commands derives from it.

#include "foundation/MemoryPool.h"
#include "foundation/Point.h"

class CCommand : public CPooledClassBase {
public:
                        CCommand() {}
    virtual             ~CCommand() {}
                        CCommand(const CCommand&) = delete;
    CCommand&           operator=(const CCommand&) = delete;

    virtual void        Execute() = 0;
};

// Calls a member of an object that the command does not own.
template <class T>
class CObjectFunctionCommand : public CCommand {
public:
    typedef void        (T::*CExecute)();
    typedef bool        (T::*CCanExecute)();

                        CObjectFunctionCommand(T* object, CExecute execute, CCanExecute canExecute = nullptr)
                            : m_pObject(object), m_Execute(execute), m_CanExecute(canExecute) {}

    void                Execute() override              { (m_pObject->*m_Execute)(); }
    bool                GetCanExecute()                 { return m_CanExecute ? (m_pObject->*m_CanExecute)() : true; }
    bool                GetHasCanExecuteFunction() const { return m_CanExecute != nullptr; }

private:
    T*                  m_pObject;                      // not owned
    CExecute            m_Execute;
    CCanExecute         m_CanExecute;                   // null: always
};

// Calls a member of an object (not owned) with a point kept in the command.
template <class T>
class CObjectCFPointFunctionCommand : public CCommand {
public:
    typedef void        (T::*CExecute)(const CFPoint&);

                        CObjectCFPointFunctionCommand(T* object, CExecute execute, const CFPoint& point)
                            : m_pObject(object), m_Execute(execute), m_Point(point) {}

    void                Execute() override              { (m_pObject->*m_Execute)(m_Point); }

private:
    T*                  m_pObject;
    CExecute            m_Execute;
    CFPoint             m_Point;
};
