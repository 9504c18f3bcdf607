#pragma once
// A command packages one action so that whoever holds it (the game loop's
// scheduled commands, the timed queue, a button, a menu item) can run it later
// without knowing what it does, and says whether the action is available now,
// which controls use to enable and disable themselves. The holder owns it and
// deletes it (also when it is replaced). Commands come from the pooled
// allocator.
//
// The game loop is the lowest user of commands, so the family's general half
// lives here; the window toolkit adds the commands that call windows.

#include "foundation/Array.h"
#include "foundation/MemoryPool.h"
#include "foundation/Point.h"

class CCommand : public CPooledClassBase {
public:
                        CCommand() {}
    virtual             ~CCommand() {}
                        CCommand(const CCommand&) = delete;
    CCommand&           operator=(const CCommand&) = delete;

    virtual void        Execute() = 0;
    virtual bool        GetCanExecute()                     { return true; }    // whether the action is available now
    virtual bool        GetHasCanExecuteFunction() const    { return false; }   // false: GetCanExecute says nothing
    // An older question that no command answers: controls ask GetCanExecute.
    virtual bool        CanExecute()                        { return false; }
};

// Calls a free function; the optional test is another free function.
class CFunctionCommand : public CCommand {
public:
    typedef void        (*CExecute)();
    typedef bool        (*CCanExecute)();

    explicit            CFunctionCommand(CExecute execute, CCanExecute canExecute = nullptr)
                            : m_Execute(execute), m_CanExecute(canExecute) {}

    void                Execute() override;
    bool                GetCanExecute() override;
    bool                GetHasCanExecuteFunction() const override { return m_CanExecute != nullptr; }

private:
    CExecute            m_Execute;
    CCanExecute         m_CanExecute;                   // null: always
};

// Calls a free function with a parameter kept in the command.
template <class P>
class CFunctionLParamCommand : public CCommand {
public:
    typedef void        (*CExecute)(P);

                        CFunctionLParamCommand(CExecute execute, P parameter)
                            : m_Execute(execute), m_Parameter(parameter) {}

    void                Execute() override              { m_Execute(m_Parameter); }

private:
    CExecute            m_Execute;
    P                   m_Parameter;
};

// Calls a member of an object that the command does not own (virtual members
// go through the object's table).
template <class T>
class CObjectFunctionCommand : public CCommand {
public:
    typedef void        (T::*CExecute)();
    typedef bool        (T::*CCanExecute)();
    typedef bool        (T::*CCanExecuteConst)() const;

                        CObjectFunctionCommand(T* object, CExecute execute, CCanExecute canExecute = nullptr)
                            : m_pObject(object), m_Execute(execute), m_CanExecute(canExecute) {}
                        CObjectFunctionCommand(T* object, CExecute execute, CCanExecuteConst canExecute)
                            : m_pObject(object), m_Execute(execute), m_CanExecuteConst(canExecute) {}

    void                Execute() override              { (m_pObject->*m_Execute)(); }
    bool                GetCanExecute() override
                            {
                                if (m_CanExecute)
                                    return (m_pObject->*m_CanExecute)();
                                return m_CanExecuteConst ? (m_pObject->*m_CanExecuteConst)() : true;
                            }
    bool                GetHasCanExecuteFunction() const override
                            { return m_CanExecute != nullptr || m_CanExecuteConst != nullptr; }

private:
    T*                  m_pObject;                      // not owned
    CExecute            m_Execute;
    CCanExecute         m_CanExecute = nullptr;         // null: always (unless the other test is given)
    CCanExecuteConst    m_CanExecuteConst = nullptr;    // a test that reads only
};

// Calls a member of an object (not owned) with a parameter kept in the
// command; the optional test is asked with the same parameter.
template <class T, class P>
class CObjectFunctionLParamCommand : public CCommand {
public:
    typedef void        (T::*CExecute)(P);
    typedef bool        (T::*CCanExecute)(P);

                        CObjectFunctionLParamCommand(T* object, P parameter, CExecute execute,
                                                     CCanExecute canExecute = nullptr)
                            : m_pObject(object), m_Parameter(parameter), m_Execute(execute), m_CanExecute(canExecute) {}

    void                Execute() override              { (m_pObject->*m_Execute)(m_Parameter); }
    bool                GetCanExecute() override
                            { return m_CanExecute ? (m_pObject->*m_CanExecute)(m_Parameter) : true; }
    bool                GetHasCanExecuteFunction() const override { return m_CanExecute != nullptr; }

private:
    T*                  m_pObject;                      // not owned
    P                   m_Parameter;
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

// Does nothing: a placeholder where an owner insists on a command.
class CNullCommand : public CCommand {
public:
    void                Execute() override              {}
};

// Several commands run as one, in the order they were added. It owns them:
// its destructor deletes them from the last added to the first.
class CMultipleCommands : public CCommand {
public:
    explicit            CMultipleCommands(CCommand* first = nullptr);  // a non-null first is added at once
                        ~CMultipleCommands() override;

    void                AddCommand(CCommand* command);  // appended and owned from now on; null is ignored
    uint32_t            GetNumCommands() const          { return m_Commands.GetCount(); }

    void                Execute() override;             // every command, first added first
    bool                GetCanExecute() override;       // false at the first command that says false
    bool                GetHasCanExecuteFunction() const override;  // true when any command has a test

private:
    CArrayPOD<CCommand*> m_Commands;                    // owned, in order of addition
};
