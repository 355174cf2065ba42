// int32_t zylTestCallStdcall(const void* fn, const int32_t* args, int32_t slots,
//                            int32_t misalign, int32_t* leftOnStack);
//
// Calls fn the stdcall way with `slots` 32-bit arguments (args[0] pushed last, so it is the
// first), with the stack pointer at the call instruction `misalign` bytes (0, 4, 8 or 12) above
// a 16-byte boundary, as callers that keep only the 4-byte alignment of 32-bit Windows may do.
// Returns fn's result and stores in *leftOnStack how many bytes of arguments fn left on the
// stack: 0 when fn removed exactly its arguments, negative when it removed too many. The stack
// pointer is restored from the frame pointer, so a wrong count cannot derail the caller.
  .text
  .globl _zylTestCallStdcall
  .def _zylTestCallStdcall; .scl 2; .type 32; .endef
  .p2align 4
_zylTestCallStdcall:
  push %ebp
  mov %esp, %ebp
  push %ebx
  push %esi
  push %edi
  mov 8(%ebp), %ebx            // fn
  mov 12(%ebp), %esi           // args
  mov 16(%ebp), %ecx           // slots
  // Padding so that after pushing the arguments the stack pointer is misalign mod 16.
  and $-16, %esp
  mov 20(%ebp), %edx
  lea (%edx,%ecx,4), %edx
  neg %edx
  and $15, %edx
  sub %edx, %esp
  mov %esp, %edi               // where the stack pointer must be once fn has returned
  test %ecx, %ecx
  jz 2f
1:
  push -4(%esi,%ecx,4)
  dec %ecx
  jnz 1b
2:
  call *%ebx
  mov %edi, %edx
  sub %esp, %edx
  mov 24(%ebp), %ecx
  mov %edx, (%ecx)
  lea -12(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebx
  pop %ebp
  ret
