#pragma once

namespace Common {

// An object that counts its own references and destroys itself in Release.
// Never deleted through this interface, hence no virtual destructor.
class IIntrusive {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

protected:
    ~IIntrusive() = default;
};

}  // namespace Common
