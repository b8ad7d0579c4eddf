object TestForm: TTestForm
  object Panel: TPanel
    Colour = clRed
  end
end
